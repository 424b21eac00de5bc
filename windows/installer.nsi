; The Compare installer: per machine, into Program Files\Compare, with a
; Start-menu shortcut and an entry in "Apps & features"; /S installs and
; uninstalls silently. Built by the dist target, which defines
; PRODUCT_FACTS (an include of what every installer says of the product:
; PRODUCT, PUBLISHER, COPYRIGHT, HOMEPAGE, ICON and RUNNING_MARK, the mutex a
; running Compare holds), VERSION, FILES (the staged file list), LICENCE,
; OUTFILE and, to sign what it writes, SIGN (a command that signs the file
; it is given, with the product's name and homepage).
;
; It speaks German on a Windows whose language is German, and English
; elsewhere, as Windows chooses for it: the pages are NSIS's own
; translations, its messages the LangStrings below. This file is UTF-8
; (makensis -INPUTCHARSET UTF8).
;
; Neither the installer nor the uninstaller acts while Compare runs: a file
; in use could not be replaced or removed, and a half-done job would be left.
; They ask the user to close it, or, silent, change nothing and exit with 3.
; A file that could not be written or removed all the same ends the job with
; exit code 2 and no success reported.
;
; It installs into Program Files only, which only administrators may change:
; the uninstaller that "Apps & features" runs as an administrator, and that
; an upgrade runs, must be one no other user could have replaced. For the
; same reason an upgrade runs no uninstaller from anywhere else.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "x64.nsh"
!include "${PRODUCT_FACTS}"
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define EXIT_FAILED 2
!define EXIT_RUNNING 3

!ifdef SIGN
!finalize '"${SIGN}" "%1" "${PRODUCT}" "${HOMEPAGE}"'
!uninstfinalize '"${SIGN}" "%1" "${PRODUCT}" "${HOMEPAGE}"'
!endif

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; No "Run Compare" here: the installer runs as an administrator, and so
; would the program it started. The Start-menu entry starts it as the user.
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is for every language but the others.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString Running ${LANG_ENGLISH} "${PRODUCT} is running. Close it, then choose Retry."
LangString Running ${LANG_GERMAN} "${PRODUCT} läuft. Schließen Sie es, und wählen Sie dann „Wiederholen“."
LangString CloseThenRetry ${LANG_ENGLISH} "Close every program that may use them, then try again."
LangString CloseThenRetry ${LANG_GERMAN} "Schließen Sie alle Programme, die sie verwenden könnten, und versuchen Sie es dann erneut."
LangString NotInProgramFiles ${LANG_ENGLISH} "${PRODUCT} installs into $PROGRAMFILES64 only, which other users cannot change; $INSTDIR is not in it."
LangString NotInProgramFiles ${LANG_GERMAN} "${PRODUCT} wird nur in $PROGRAMFILES64 installiert, das andere Benutzer nicht ändern können; $INSTDIR liegt nicht darin."
LangString InstalledOutside ${LANG_ENGLISH} "The installed version in $5 lies outside $PROGRAMFILES64, where other users may have changed its uninstaller. Remove that folder and its entry in Apps & features first."
LangString InstalledOutside ${LANG_GERMAN} "Die installierte Version in $5 liegt außerhalb von $PROGRAMFILES64, wo andere Benutzer ihr Deinstallationsprogramm geändert haben könnten. Entfernen Sie zuerst diesen Ordner und seinen Eintrag unter „Apps & Features“."
LangString Removing ${LANG_ENGLISH} "Removing the installed version from $1"
LangString Removing ${LANG_GERMAN} "Die installierte Version wird aus $1 entfernt"
LangString NotRemoved ${LANG_ENGLISH} "The installed version in $1 could not be removed."
LangString NotRemoved ${LANG_GERMAN} "Die installierte Version in $1 konnte nicht entfernt werden."
LangString NotWritten ${LANG_ENGLISH} "Some files could not be written to $INSTDIR."
LangString NotWritten ${LANG_GERMAN} "Einige Dateien konnten nicht nach $INSTDIR geschrieben werden."
LangString NotDeleted ${LANG_ENGLISH} "Some files could not be removed from $INSTDIR."
LangString NotDeleted ${LANG_GERMAN} "Einige Dateien konnten nicht aus $INSTDIR entfernt werden."

; Waits, asking, until Compare no longer runs; silent, or cancelled, quits
; with EXIT_RUNNING, having changed nothing.
!macro WaitUntilNotRunning
    ${Do}
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}") p .r0'
        ${If} $0 P= 0
            ${Break}
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r0)'
        ${If} ${Silent}
        ${OrIf} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" IDCANCEL`
            SetErrorLevel ${EXIT_RUNNING}
            Quit
        ${EndIf}
    ${Loop}
!macroend

; Ends a job that could not write or remove every file: said, never hidden
; behind a success.
!macro FailIfErrors what
    ${If} ${Errors}
        SetErrorLevel ${EXIT_FAILED}
        MessageBox MB_OK|MB_ICONSTOP "${what} $(CloseThenRetry)" /SD IDOK
        Abort "${what}"
    ${EndIf}
!macroend

; Sets $0 to 1 when the folder given lies in Program Files, else to 0. The
; folder need not exist yet; one with ".." in it, which could lead out of
; Program Files, is taken for outside. Uses $1 to $4.
!macro InProgramFiles folder
    StrCpy $1 "$PROGRAMFILES64\"
    StrLen $2 $1
    StrCpy $3 "${folder}" $2
    StrCpy $0 0
    ${If} $3 == $1 ; NSIS compares without case, as Windows' paths are
        StrCpy $0 1
        StrCpy $2 0
        ${Do}
            StrCpy $4 "${folder}" 2 $2
            ${IfThen} $4 == ".." ${|} StrCpy $0 0 ${|}
            ${IfThen} $4 == ".." ${|} ${Break} ${|}
            ${IfThen} $4 == "" ${|} ${Break} ${|}
            IntOp $2 $2 + 1
        ${Loop}
    ${EndIf}
!macroend

Function .onInit
    SetShellVarContext all
    SetRegView 64
    !insertmacro WaitUntilNotRunning
FunctionEnd

; The folder page's Next stays off for a folder outside Program Files.
Function .onVerifyInstDir
    !insertmacro InProgramFiles "$INSTDIR"
    ${If} $0 != 1
        Abort
    ${EndIf}
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
    !insertmacro WaitUntilNotRunning
FunctionEnd

Section "Install"
    ; The program may have been started while the pages were showing.
    !insertmacro WaitUntilNotRunning

    ; /D= names the folder of a silent installation without the page.
    !insertmacro InProgramFiles "$INSTDIR"
    ${If} $0 != 1
        SetErrorLevel ${EXIT_FAILED}
        MessageBox MB_OK|MB_ICONSTOP "$(NotInProgramFiles)" /SD IDOK
        Abort "$(NotInProgramFiles)"
    ${EndIf}

    ; A version already installed is uninstalled first, by its own
    ; uninstaller, which knows its files: what this version no longer ships
    ; goes, and "Apps & features" keeps one entry.
    ; Only an uninstaller in Program Files is run: one elsewhere may have
    ; been replaced by any user.
    ReadRegStr $5 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $5 != ""
        !insertmacro InProgramFiles "$5"
        ${If} $0 != 1
            SetErrorLevel ${EXIT_FAILED}
            MessageBox MB_OK|MB_ICONSTOP "$(InstalledOutside)" /SD IDOK
            Abort "$(InstalledOutside)"
        ${EndIf}
    ${EndIf}
    StrCpy $1 $5
    ${If} $1 != ""
    ${AndIf} ${FileExists} "$1\Uninstall.exe"
        DetailPrint "$(Removing)"
        ClearErrors
        ExecWait '"$1\Uninstall.exe" /S _?=$1' $2
        ${If} ${Errors}
        ${OrIf} $2 != 0
            SetErrors
        ${EndIf}
        !insertmacro FailIfErrors "$(NotRemoved)"
        Delete "$1\Uninstall.exe"
        RMDir "$1"
    ${EndIf}

    ; The outermost folder this installation makes (a /D= folder may need
    ; several), for the uninstaller to remove again once it is empty.
    StrCpy $3 ""
    StrCpy $4 "$INSTDIR"
    ${DoUntil} ${FileExists} "$4\*.*"
        StrCpy $3 $4
        ${GetParent} $4 $4
    ${LoopUntil} $4 == ""

    ClearErrors
    !insertmacro InstallFiles
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    !insertmacro FailIfErrors "$(NotWritten)"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ${If} $3 != ""
    ${AndIf} $3 != $INSTDIR
        WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder" "$3"
    ${EndIf}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_SIZE_KB}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    ; Exactly what was installed, so nothing of the user's in the folder is
    ; lost. The entry goes only once the files have.
    ClearErrors
    !insertmacro RemoveFiles
    !insertmacro FailIfErrors "$(NotDeleted)"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ; The folders the installation made above its own, while empty.
    ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "MadeFolder"
    ${If} $3 != ""
        ${un.GetParent} $INSTDIR $4
        ${DoWhile} $4 != ""
            RMDir $4
            ${IfThen} $4 == $3 ${|} ${Break} ${|}
            ${un.GetParent} $4 $4
        ${Loop}
    ${EndIf}
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
