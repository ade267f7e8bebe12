; The per-user installer of Orivane, made by scripts/package-windows with Debian's NSIS:
;   makensis -INPUTCHARSET UTF8 -DVERSION=<x.y.z> -DSTAGE=<folder of the files to install> -DICON=<orivane.ico>
;            -DOUTFILE=<setup.exe> orivane.nsi
; It asks for no administrator rights: the program, its Start-menu entry and its entry in Windows' list of
; programs all go under the user's own profile and registry hive. The uninstaller removes exactly what the
; installer put there, plus the logon entry the program writes; the user's data folder is never touched.
; The program is 64-bit only, and so is its installer (Wine without its 32-bit half runs only this kind).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orivane"
; Where the program writes its logon entry when start at logon is on, and the entry's name.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Orivane"
!define SHORTCUT "$SMPROGRAMS\Orivane.lnk"

Name "Orivane"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Orivane"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\orivane.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString still_running ${LANG_ENGLISH} "Orivane is running. Quit it (退出 Orivane in the menu of its notification-area icon), then choose Retry."
LangString still_running ${LANG_SIMPCHINESE} "Orivane 正在运行。请在它的通知区域图标菜单中选择“退出 Orivane”，然后点“重试”。"

; A running Orivane holds its program file, which could then be neither replaced nor removed: the user is asked to
; quit it first, and a silent run gives up with exit code 2, changing nothing.
!macro ENSURE_NOT_RUNNING
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\orivane.exe"
      ${Break}
    ${EndIf}
    ClearErrors
    FileOpen $0 "$INSTDIR\orivane.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(still_running)" /SD IDCANCEL IDRETRY ask_again
    SetErrorLevel 2
    Quit
    ask_again:
  ${Loop}
!macroend

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Orivane"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Orivane"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Orivane setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 the Orivane developers"

Section
  SetShellVarContext current
  !insertmacro ENSURE_NOT_RUNNING
  SetOutPath "$INSTDIR"
  File "${STAGE}/orivane.exe"
  File "${STAGE}/README.txt"
  File "${STAGE}/LICENSE.txt"
  SetOutPath "$INSTDIR\licenses"
  File "${STAGE}/licenses/*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\orivane.exe" "" "$INSTDIR\orivane.exe" 0

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Orivane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Orivane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orivane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro ENSURE_NOT_RUNNING
  ; The entries first and the folder last, so a folder that is gone means the uninstall is through.
  Delete "${SHORTCUT}"
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\orivane.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\licenses\*.txt"
  RMDir "$INSTDIR\licenses"
  Delete "$INSTDIR\uninstall.exe"
  ; Not /r: a folder the user chose may hold files of their own.
  RMDir "$INSTDIR"
SectionEnd
