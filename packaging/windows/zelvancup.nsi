; The Windows installer: both programs, the README and the licence for the current user, without
; administrator rights; a Start menu shortcut to the window; recordings (.rec) opened by the
; window; an entry among the installed programs, from which it is removed again (by the
; uninstaller that uninstaller.nsi makes). /S installs and uninstalls silently.
;
; The build defines VERSION (1.2.3), VERSION_NUMBERS (1.2.3.0), COPYRIGHT, APP_EXE, JUDGE_EXE,
; UNINSTALLER, README, LICENSE, ICON, OUTFILE, OUTFILE_NAME and, to sign, SIGN: see
; zelvan_add_installer in cmake/ZelvanWindows.cmake.

!include "${__FILEDIR__}\common.nsh"
!include FileFunc.nsh

OutFile "${OUTFILE}"
!ifdef SIGN
  !finalize `${SIGN} "%1"` = 0
!endif
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the installed version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "OriginalFilename" "${OUTFILE_NAME}"

!define MUI_ICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ZelvanCup.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

!insertmacro DEFINE_ENSURE_CLOSED ""

; Runs the installed version's own uninstaller first, in its folder (_?=, so that it is done
; before the new files arrive): whatever that version put anywhere goes, even files that this
; one no longer ships, and the new files and keys are then written afresh.
Function RemoveInstalledVersion
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\uninstall.exe"
    Return
  ${EndIf}
  DetailPrint "Removing the installed version from $0"
  ClearErrors
  ExecWait '"$0\uninstall.exe" /S _?=$0' $1
  ${If} ${Errors}
  ${OrIf} $1 != 0
    MessageBox MB_OK|MB_ICONSTOP "The installed ${PRODUCT} in $0 could not be removed, so this \
        version was not installed. Close ${PRODUCT} if it is running and try again." /SD IDOK
    Abort
  ${EndIf}
  Delete "$0\uninstall.exe"
  RMDir "$0"
FunctionEnd

; Makes recordings open in the window, unless another program opens them and the user keeps
; that: ZelvanCup is then only offered under Open with (OpenWithProgids, which also keeps it
; offered when another program takes the type later). $R1 is the user's own default of .rec as
; it was before the installed version was removed, $R2 what that version had replaced.
Function TakeRecordingType
  WriteRegNone HKCU "${CLASSES}\.rec\OpenWithProgids" "${PROGID}"
  ; An upgrade keeps the user's choice, and what the choice replaced.
  ${If} $R1 == "${PROGID}"
    WriteRegStr HKCU "${CLASSES}\.rec" "" "${PROGID}"
    ${If} $R2 != ""
      WriteRegStr HKCU "${UNINSTALL_KEY}" "${REPLACED_TYPE_VALUE}" "$R2"
    ${EndIf}
    Return
  ${EndIf}
  ; The default as Windows sees it now: the user's own, else the machine's (the merged view of
  ; HKCR, which Wine does not merge). Where there is none, reading it sets the error flag, which
  ; tells of files that could not be written: it is kept as it was.
  StrCpy $R3 0
  ${If} ${Errors}
    StrCpy $R3 1
  ${EndIf}
  ReadRegStr $0 HKCU "${CLASSES}\.rec" ""
  ${If} $0 == ""
    ReadRegStr $0 HKLM "${CLASSES}\.rec" ""
  ${EndIf}
  ClearErrors
  ${If} $R3 = 1
    SetErrors
  ${EndIf}
  ${If} $0 == ""
  ${OrIf} $0 == "${PROGID}"
    WriteRegStr HKCU "${CLASSES}\.rec" "" "${PROGID}"
    Return
  ${EndIf}
  ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION "Recordings (.rec) open with $0 now. Open \
        them with ${PRODUCT} instead?$\n$\n${PRODUCT} is offered under Open with either way, and \
        uninstalling ${PRODUCT} gives .rec back to $0." /SD IDNO IDYES`
    ; Only the user's own default is given back: a machine-wide one comes back by itself.
    ${If} $R1 != ""
      WriteRegStr HKCU "${UNINSTALL_KEY}" "${REPLACED_TYPE_VALUE}" "$R1"
    ${EndIf}
    WriteRegStr HKCU "${CLASSES}\.rec" "" "${PROGID}"
  ${EndIf}
FunctionEnd

Section "${PRODUCT}"
  SectionIn RO
  ; Nothing is touched while a program to be replaced runs, here or where the installed version
  ; is.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    Push $0
    Call EnsureClosed
  ${EndIf}
  Push $INSTDIR
  Call EnsureClosed
  ReadRegStr $R1 HKCU "${CLASSES}\.rec" ""
  ReadRegStr $R2 HKCU "${UNINSTALL_KEY}" "${REPLACED_TYPE_VALUE}"
  Call RemoveInstalledVersion

  ClearErrors
  SetOutPath "$INSTDIR"
  File "/oname=ZelvanCup.exe" "${APP_EXE}"
  File "/oname=zelvan-judge.exe" "${JUDGE_EXE}"
  File "/oname=README.md" "${README}"
  File "/oname=LICENSE" "${LICENSE}"
  File "/oname=uninstall.exe" "${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\ZelvanCup.exe"

  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "${PRODUCT} recording"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\ZelvanCup.exe,0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\ZelvanCup.exe" "%1"'
  Call TakeRecordingType

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ZelvanCup.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} could not be installed completely in $INSTDIR." \
        /SD IDOK
    Abort
  ${EndIf}
  ; In kilobytes, as the list of installed programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  System::Call "${NOTIFY_ASSOCIATIONS}"
SectionEnd
