; The Windows installer: both programs, the README and the licence for the current user, without
; administrator rights; a Start menu shortcut to the window; recordings (.rec) opened by the
; window; an entry among the installed programs, from which it is removed again. /S installs and
; uninstalls silently.
;
; The build defines VERSION (1.2.3), VERSION_NUMBERS (1.2.3.0), COPYRIGHT, APP_EXE, JUDGE_EXE,
; README, LICENSE, ICON, OUTFILE and OUTFILE_NAME: see zelvan_add_installer in
; cmake/ZelvanWindows.cmake.

; The 32-bit stub does not run on a Windows (or Wine) without its 32-bit half.
Target amd64-unicode
SetCompressor /SOLID lzma
; Installed files carry no build time, so that one commit always makes the same installer.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "ZelvanCup"
!define PUBLISHER "The ZelvanCup authors"
!define PROGID "ZelvanCup.Recording"
!define CLASSES "Software\Classes"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZelvanCup"
; Shell notification: file types changed, so that Explorer shows the new icon and command.
!define NOTIFY_ASSOCIATIONS "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the installed version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ZelvanCup.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "OriginalFilename" "${OUTFILE_NAME}"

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

Section "${PRODUCT}"
  SectionIn RO
  Call RemoveInstalledVersion

  ClearErrors
  SetOutPath "$INSTDIR"
  File "/oname=ZelvanCup.exe" "${APP_EXE}"
  File "/oname=zelvan-judge.exe" "${JUDGE_EXE}"
  File "/oname=README.md" "${README}"
  File "/oname=LICENSE" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\ZelvanCup.exe"

  ; Recordings open in the window; OpenWithProgids keeps it offered when another program takes
  ; the type later.
  WriteRegStr HKCU "${CLASSES}\.rec" "" "${PROGID}"
  WriteRegNone HKCU "${CLASSES}\.rec\OpenWithProgids" "${PROGID}"
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "${PRODUCT} recording"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\ZelvanCup.exe,0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\ZelvanCup.exe" "%1"'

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

; Removes exactly what the installer wrote: files by name (anything else the user put in the
; folder stays, and so does the folder then), and the file type only while it still opens with
; the window; another program's claim on .rec is the user's choice.
Section "Uninstall"
  ; A program still running keeps its file: then nothing else is removed either, so that the
  ; entry stays to try again.
  ClearErrors
  Delete "$INSTDIR\ZelvanCup.exe"
  Delete "$INSTDIR\zelvan-judge.exe"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} could not be removed from $INSTDIR. Close it if it is \
        running and try again." /SD IDOK
    Abort
  ${EndIf}
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  ReadRegStr $0 HKCU "${CLASSES}\.rec" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\.rec" ""
  ${EndIf}
  DeleteRegValue HKCU "${CLASSES}\.rec\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.rec\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.rec"
  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call "${NOTIFY_ASSOCIATIONS}"
SectionEnd
