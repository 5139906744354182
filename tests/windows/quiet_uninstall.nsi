; Runs the uninstall key's QuietUninstallString as Windows' Apps and package
; managers do: the command line as written, passed to the system unchanged,
; and waited for. Exits with its status (99: no such value).
;
;   makensis -DOUTFILE=<quiet_uninstall.exe> quiet_uninstall.nsi
;   quiet_uninstall.exe HKLM|HKCU
;
; scripts/test-packages.sh makes and runs it under Wine.
Unicode true
Target amd64-unicode
OutFile "${OUTFILE}"
RequestExecutionLevel user
SilentInstall silent
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\electron-capacitor"

Section
  SetRegView 64
  ${GetParameters} $0
  ${If} $0 == "HKCU"
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "QuietUninstallString"
  ${Else}
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "QuietUninstallString"
  ${EndIf}
  ${If} $1 == ""
    SetErrorLevel 99
    Quit
  ${EndIf}
  ExecWait $1 $2
  SetErrorLevel $2
SectionEnd
