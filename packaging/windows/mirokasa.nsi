; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of ミロカサ: for the user alone, into %LOCALAPPDATA%\Programs\ミロカサ,
; with no administrator rights; a Start menu entry and an entry in the user's Apps list.
;
; makensis -DVERSION=x.y.z -DSTAGE=<program folder> -DFILES=<installed-files.nsh> -DOUTFILE=<setup.exe>
; STAGE is the folder made by cmake --install; FILES lists its files and folders for the
; uninstaller, which removes exactly those and asks before it removes the learner's own files.
;
; Silent use: setup.exe /S installs; uninstall.exe /S removes the program and keeps the scores,
; settings and history; uninstall.exe /S /REMOVEDATA removes them too.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "ミロカサ"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Mirokasa"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; Installing again goes where the first install went, where its scores are.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT} のインストーラー"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${STAGE}\mirokasa.ico"
!define MUI_UNICON "${STAGE}\mirokasa.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\mirokasa.exe"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} を起動する"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
; The reading voice (CC BY 3.0) and the speech engine compiled into the program (Modified BSD).
!define MUI_PAGE_HEADER_TEXT "読み上げの声と音声合成エンジン"
!define MUI_PAGE_HEADER_SUBTEXT "${PRODUCT} が歌の読み上げに使う声とエンジンのライセンスです。"
!define MUI_LICENSEPAGE_TEXT_TOP "読み上げの声は CC BY 3.0、HTS Engine API は修正BSDライセンスです。"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "どちらも ${PRODUCT} と共に使えます。「次へ」を押してください。"
!define MUI_LICENSEPAGE_BUTTON "次へ(&N) >"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\CREDITS.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

; A running copy holds its lock open and lets no one else write to it; while it runs, its files
; can be neither replaced nor removed. The learner is asked to end it first; a silent run stops.
!macro WaitForRunningCopy
    ${Do}
        ${IfNot} ${FileExists} "$INSTDIR\mirokasa.lock"
            ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $0 "$INSTDIR\mirokasa.lock" a
        ${IfNot} ${Errors}
            ; The lock of a copy that was killed: nobody holds it.
            FileClose $0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "${PRODUCT} が実行中です（$INSTDIR）。$\r$\n${PRODUCT} を終了してから「再試行」を押してください。" \
            /SD IDCANCEL IDRETRY +2
        Abort "${PRODUCT} が実行中のため中止しました。"
    ${Loop}
!macroend

Section "${PRODUCT}"
    !insertmacro WaitForRunningCopy
    SetOutPath "$INSTDIR"
    ; Only the program's own files: score.dat, mirokasa.ini and history.sqlite, made when the
    ; program runs, are never in the package, so installing again leaves them as they are.
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; Started from the menu, the program works in its own folder, where its answer logs go too.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\mirokasa.exe" "" "$INSTDIR\mirokasa.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mirokasa.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The learner's own files beside the program: scores and settings, history, logs, and the copies
; the program set aside when it found one damaged.
!macro RemoveLearnerFiles
    Delete "$INSTDIR\score.dat"
    Delete "$INSTDIR\score.dat.damaged-*"
    Delete "$INSTDIR\mirokasa.ini"
    Delete "$INSTDIR\history.sqlite"
    Delete "$INSTDIR\history.sqlite-wal"
    Delete "$INSTDIR\history.sqlite-shm"
    Delete "$INSTDIR\history.sqlite-journal"
    Delete "$INSTDIR\history.sqlite.damaged-*"
    Delete "$INSTDIR\history.sqlite.unsaved"
    Delete "$INSTDIR\history.sqlite.unsaved.damaged-*"
    Delete "$INSTDIR\log_KA.csv"
    Delete "$INSTDIR\log_SI.csv"
!macroend

Section "Uninstall"
    !insertmacro WaitForRunningCopy
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    ; Left by a copy that was killed; it names no file of the learner's.
    Delete "$INSTDIR\mirokasa.lock"
    Delete "$INSTDIR\mirokasa.lock.takeover"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/REMOVEDATA" $0
    ${IfNot} ${Errors}
        !insertmacro RemoveLearnerFiles
    ${ElseIf} ${FileExists} "$INSTDIR\score.dat"
    ${OrIf} ${FileExists} "$INSTDIR\history.sqlite"
    ${OrIf} ${FileExists} "$INSTDIR\mirokasa.ini"
        MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
            "成績（score.dat）、設定（mirokasa.ini）、履歴（history.sqlite）と回答ログも削除しますか？$\r$\n$\r$\n「いいえ」を選ぶと $INSTDIR に残ります。もう一度インストールすると、そのまま引き継がれます。" \
            /SD IDNO IDNO keep
        !insertmacro RemoveLearnerFiles
        keep:
    ${EndIf}
    RMDir "$INSTDIR"
SectionEnd
