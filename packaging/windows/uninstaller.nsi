; Makes the uninstaller, uninstall.exe, by itself: so that it carries version information of its
; own (an installer's uninstaller would carry the installer's), and is signed before the
; installer takes it in. The installer that NSIS makes around it, OUTFILE, is never used; the
; uninstaller is copied to UNINSTALLER as soon as it is made.
;
; The build defines VERSION, VERSION_NUMBERS, COPYRIGHT, ICON, OUTFILE, UNINSTALLER and, to
; sign, SIGN: see zelvan_add_installer in cmake/ZelvanWindows.cmake.
;
; It removes exactly what the installer wrote: files by name (anything else the user put in the
; folder stays, and so does the folder then), and the file type only while it still opens with
; the window; another program's claim on .rec is the user's choice.

!include "${__FILEDIR__}\common.nsh"

OutFile "${OUTFILE}"
!ifdef SIGN
  !uninstfinalize `${SIGN} "%1" && cp "%1" "${UNINSTALLER}"` = 0
!else
  !uninstfinalize `cp "%1" "${UNINSTALLER}"` = 0
!endif

VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} uninstaller"
VIAddVersionKey /LANG=1033 "OriginalFilename" "uninstall.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!insertmacro DEFINE_ENSURE_CLOSED "un."

; NSIS makes an uninstaller only for an installer that writes one.
Section
  WriteUninstaller "$EXEDIR\uninstall.exe"
SectionEnd

Section "Uninstall"
  ; A program still running keeps its file: then nothing is removed, so that the entry stays to
  ; try again.
  Push $INSTDIR
  Call un.EnsureClosed
  ClearErrors
  Delete "$INSTDIR\ZelvanCup.exe"
  Delete "$INSTDIR\zelvan-judge.exe"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} could not be removed from $INSTDIR completely. \
        Close it if it is running and try again." /SD IDOK
    Abort
  ${EndIf}
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  ; .rec goes back to the program it opened with before, if the installer took it from one.
  ReadRegStr $0 HKCU "${CLASSES}\.rec" ""
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "${REPLACED_TYPE_VALUE}"
  ${If} $0 == "${PROGID}"
    ${If} $1 != ""
      WriteRegStr HKCU "${CLASSES}\.rec" "" "$1"
    ${Else}
      DeleteRegValue HKCU "${CLASSES}\.rec" ""
    ${EndIf}
  ${EndIf}
  DeleteRegValue HKCU "${CLASSES}\.rec\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.rec\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.rec"
  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call "${NOTIFY_ASSOCIATIONS}"
SectionEnd
