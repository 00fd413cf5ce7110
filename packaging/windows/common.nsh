; What the installer and its uninstaller (uninstaller.nsi) share: the names, the settings both
; are built with, and the check that the programs are closed.

; The 32-bit stub does not run on a Windows (or Wine) without its 32-bit half.
Target amd64-unicode
SetCompressor /SOLID lzma
; Installed files carry no build time, so that one commit always makes the same installer.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "ZelvanCup"
!define PUBLISHER "The ZelvanCup authors"
!define PROGID "ZelvanCup.Recording"
!define CLASSES "Software\Classes"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZelvanCup"
; The default program of .rec that the installer replaced, when the user let it: given back on
; uninstall if .rec still opens with ZelvanCup then.
!define REPLACED_TYPE_VALUE "ReplacedRecordingType"
; Shell notification: file types changed, so that Explorer shows the new icon and command.
!define NOTIFY_ASSOCIATIONS "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"

; The version shows in every window's title ("ZelvanCup 1.2.3 Setup").
Name "${PRODUCT} ${VERSION}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

; Adds "NAME (FILE)" to the list in $1 when FILE in the folder $0 cannot be opened for writing,
; shared with nobody: that fails while a program runs from the file, and so would replacing or
; deleting it.
!macro ADD_IF_IN_USE file name
  ${If} ${FileExists} "$0\${file}"
    System::Call 'kernel32::CreateFileW(w "$0\${file}", i 0x40000000, i 0, p 0, i 3, i 0, p 0) p .r2'
    ${If} $2 = -1
      ${If} $1 != ""
        StrCpy $1 "$1 and "
      ${EndIf}
      StrCpy $1 "$1${name} (${file})"
    ${Else}
      System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
  ${EndIf}
!macroend

; Defines ${prefix}EnsureClosed, which returns only when neither program in the folder on the
; stack is running, and aborts when the user gives up. A half-replaced or half-removed install is
; worse than none, so this is checked before anything is touched. The interactive installer
; names the program and offers to try again; the silent one ends with an error (exit status 2),
; leaving everything as it was.
!macro DEFINE_ENSURE_CLOSED prefix
Function ${prefix}EnsureClosed
  Exch $0
  Push $1
  Push $2
  retry:
  StrCpy $1 ""
  !insertmacro ADD_IF_IN_USE "ZelvanCup.exe" "ZelvanCup"
  !insertmacro ADD_IF_IN_USE "zelvan-judge.exe" "zelvan-judge"
  ${If} $1 != ""
    DetailPrint "In use in $0: $1"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$1 in $0 is running. Close it, then choose \
        Retry. Nothing has been changed yet." /SD IDCANCEL IDRETRY retry
    Abort "Nothing was changed: close $1 and try again."
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
