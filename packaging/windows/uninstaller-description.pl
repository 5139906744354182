#!/usr/bin/perl
# Gives the uninstaller its own FileDescription. NSIS writes the installer's
# version information into the uninstaller too; makensis runs this on the
# uninstaller it has just made (!uninstfinalize in installer.nsi):
#
#   uninstaller-description.pl UNINSTALLER FROM TO
#
# FROM and TO are texts of one length, so the version resource keeps its
# layout. NSIS checks its own file at start-up against a CRC-32 of every
# byte after the first 512 (the PE headers) up to the last four, which hold
# it; the CRC is made anew for the changed bytes.
use strict;
use warnings;
use Compress::Zlib qw(crc32);

@ARGV == 3 or die "usage: $0 UNINSTALLER FROM TO\n";
my ($file, $from, $to) = @ARGV;
length($from) == length($to) or die "$0: '$from' and '$to' differ in length\n";
my $utf16 = sub { join '', map { "$_\0" } split //, shift };

open my $in, '<:raw', $file or die "$0: $file: $!\n";
my $bytes = do { local $/; <$in> };
close $in;
my ($old, $new) = ($utf16->($from), $utf16->($to));
my $count = () = $bytes =~ /\Q$old\E/g;
$count == 1 or die "$0: '$from' is in $file $count times, not once\n";
$bytes =~ s/\Q$old\E/$new/;
substr($bytes, -4) = pack 'V', crc32(substr($bytes, 512, length($bytes) - 516));

open my $out, '>:raw', $file or die "$0: $file: $!\n";
print $out $bytes or die "$0: $file: $!\n";
close $out or die "$0: $file: $!\n";
