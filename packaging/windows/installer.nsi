; The Windows installer: both programs, the readme, the licence, the
; third-party notices and the manual pages (the zip's files), a Start-menu
; shortcut to the window and an entry under Apps (the uninstall
; key). Run by a user without administrator rights it installs for that user,
; into the user's programs folder; run elevated, for the whole machine, into
; Program Files. /CurrentUser or /AllUsers chooses; /S installs silently, and
; the uninstaller takes /S too.
;
;   makensis -DVERSION=1.0.0 -DCOPYRIGHT=<line> -DSTAGE=<installed files> -DICON=<.ico>
;            -DFINISH_BITMAP=<164 x 314 .bmp> -DOUTFILE=<setup.exe> installer.nsi
;
; scripts/package.sh passes them; STAGE holds what `cmake --install` puts in
; the Windows build's folder (the zip's files).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; The files' times stay out of the installer, so the same files give the
; same setup.exe.
SetDateSave off

!define NAME "electron-capacitor"
!define PUBLISHER "the electron-capacitor developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define UNINSTALL_COPY "%TEMP%\${NAME}-uninstall.exe"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_USE_PROGRAMFILES64
; A second install goes where the first one went: without /AllUsers or
; /CurrentUser, an administrator's setup.exe updates the machine's copy, or
; else the user's copy in place, and makes a machine-wide one only when
; neither exists.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${FINISH_BITMAP}"

; The installer's own file properties.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
; The uninstaller is made with the same information; its description is
; put right after (the two words have one length; makensis runs the script
; in this folder).
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} ${VERSION} installer"
!uninstfinalize 'perl uninstaller-description.pl "%1" "${NAME} ${VERSION} installer" "${NAME} ${VERSION} uninstall"' = 0
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\electron-capacitor.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

; An uninstaller removes the copy it sits in, whatever the switches say:
; the mode is the one whose key names its folder. NSIS runs the uninstaller
; from a temporary copy (so $EXEDIR is that copy's folder) and hands it the
; folder it was started from as $INSTDIR, which MULTIUSER_UNINIT then sets
; from the keys, the machine's first.
Function un.onInit
  SetRegView 64
  StrCpy $R9 $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $R9
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $1 == $R9
    ${If} $MultiUser.Privileges != "Admin"
    ${AndIf} $MultiUser.Privileges != "Power"
      MessageBox MB_OK|MB_ICONSTOP "$R9 is installed for all users: only an administrator can remove it." /SD IDOK
      Quit
    ${EndIf}
    Call un.MultiUser.InstallMode.AllUsers
  ${EndIf}
  StrCpy $INSTDIR $R9
  Call un.RemoveEmptyCopyFolders
FunctionEnd

; An uninstaller started by itself runs from a copy, %TEMP%\~nsuN.tmp\Un.exe,
; which NSIS leaves to be deleted at the next restart (and Wine never
; deletes). The copies of earlier uninstalls go at the next one: a copy that
; still runs cannot be deleted, and RMDir leaves a folder that holds a file.
Function un.RemoveEmptyCopyFolders
  FindFirst $0 $1 "$TEMP\~nsu*.tmp"
  ${DoWhile} $1 != ""
    ${If} "$TEMP\$1" != $EXEDIR
      Delete "$TEMP\$1\Un.exe"
      RMDir "$TEMP\$1"
    ${EndIf}
    FindNext $0 $1
  ${Loop}
  FindClose $0
FunctionEnd

; The files both the install and the uninstall name, beside the programs.
!macro EACH_FILE COMMAND
  !insertmacro ${COMMAND} "electron-capacitor.exe"
  !insertmacro ${COMMAND} "electron-trace.exe"
  !insertmacro ${COMMAND} "README.txt"
  !insertmacro ${COMMAND} "LICENSE.txt"
  !insertmacro ${COMMAND} "THIRD-PARTY-NOTICES.txt"
  !insertmacro ${COMMAND} "electron-capacitor.html"
  !insertmacro ${COMMAND} "electron-trace.html"
!macroend
!macro INSTALL_FILE NAME
  File "${STAGE}/${NAME}"
!macroend
!macro REMOVE_FILE NAME
  Delete "$INSTDIR\${NAME}"
!macroend

Section "Install"
  SetOutPath "$INSTDIR"
  !insertmacro EACH_FILE INSTALL_FILE
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\electron-capacitor.exe" "" "$INSTDIR\electron-capacitor.exe" 0 \
    SW_SHOWNORMAL "" "An electron's path in a cylindrical capacitor with a magnetic field"

  ; Apps (and Programs and Features) list the program from this key, in the
  ; machine's or the user's part of the registry as installed. The
  ; uninstaller is told which.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\electron-capacitor.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  ; Who runs the quiet uninstall (a package manager, a script) waits for it
  ; and reads its status. The uninstaller itself returns at once, leaving a
  ; copy of itself in %TEMP% to do the work; so the system's shell copies it
  ; there, runs the copy on this folder (_?=) until it ends, deletes the copy
  ; and exits with the copy's status.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    `"$SYSDIR\cmd.exe" /d /v:on /c "copy /y "$INSTDIR\uninstall.exe" "${UNINSTALL_COPY}" >nul && "${UNINSTALL_COPY}" /$MultiUser.InstallMode /S _?=$INSTDIR & set status=!errorlevel! & del "${UNINSTALL_COPY}" & exit !status!"`
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  !insertmacro EACH_FILE REMOVE_FILE
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The shortcut and the key are this copy's only where the key names its
  ; folder (not for a copy moved by hand).
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Delete "$SMPROGRAMS\${NAME}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
