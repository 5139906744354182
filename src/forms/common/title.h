// The lower case of the common alphabets, for the title the window lists
// take from the program's file name (TitleFromFileName), whatever the toolkit.
#pragma once

/// The lower-case letter for a capital of the Latin, Greek, Cyrillic and
/// Armenian alphabets (Unicode's simple mapping); any other character as it is.
char32_t ToLower(char32_t c);
