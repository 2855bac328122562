; Setup program of the T7 companion software: installs the configurator, the capture tool, the
; three libraries, the skins and one language file per machine under Program Files.
;
; Built by scripts/package:  makensis -DDIST=<dist folder> -DLANGROOT=<lang folder>
;                                     -DICON=<t7mouse.ico> -DOUTDIR=<output folder> t7mouse.nsi
;
; Command line of the setup program (besides the wizard):
;   /S                    silent install
;   /AUTOSTART=1|0        start the configurator with Windows (default: kept from the last
;                         install, else on)
;   /LANGUAGE=en|zh-CN    the configurator's language, and the wizard's (default: kept from
;                         the last install, else the system's)
;   /D=folder             the installation folder; must come last, without quotes
; Command line of the uninstaller:
;   /S                    silent; keeps the profiles and macros
;   /REMOVESETTINGS       deletes the profiles and macros too, without asking, and the
;                         copies of them that Windows keeps for the user running it
;
; Rights: users get read and execute on the program folder and nothing more, wherever the
; folder is. The setup creates the folder with its rights in one step (or, when it exists,
; sets them on the folder it has opened without following a link), and nothing inside it is
; given rights of its own: Profile\ inherits from the folder, the registry key from its parent.
; A standard user's saves are then kept per user by Windows' virtualisation. The uninstaller
; deletes what the setup installed by name and never recurses into a folder.

Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include WinMessages.nsh

!ifndef DIST | LANGROOT | ICON | OUTDIR
  !error "DIST, LANGROOT, ICON and OUTDIR must be defined (scripts/package does it)"
!endif

; The version is the one the configurator carries in its version resource.
!getdllversion "${DIST}/T7Mouse.exe" T7VER_
!define VERSION "${T7VER_1}.${T7VER_2}.${T7VER_3}"

!define PRODUCT "Zelvo T7 Mouse"
!define PUBLISHER "ZELVO"
!define MAIN_WINDOW "Zelvo T7 Mouse Driver Program"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZelvoT7Mouse"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Zelvo T7 Mouse"
!define SETTINGS_KEY "Software\ZELVO\T7Mouse"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
; The program folder: owned by the Administrators; SYSTEM and Administrators full control,
; Users read and execute, inherited by everything inside; nothing inherited from above.
!define PROGRAM_FOLDER_SDDL "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FRFX;;;BU)"
; The same rights as a folder and a file inside it inherit them (for Profile\ of an earlier
; installation and the profiles in it).
!define INHERITING_FOLDER_SDDL "O:BAD:AI(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;FRFX;;;BU)"
!define INHERITING_FILE_SDDL "O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FRFX;;;BU)"
; The settings key's rights as it inherits them from Software: users read.
!define INHERITING_KEY_SDDL "D:AI(A;CIID;KA;;;SY)(A;CIID;KA;;;BA)(A;CIID;KR;;;BU)"
; Where Windows keeps a standard user's own copies of the program's registry key.
!define VIRTUAL_SETTINGS_KEY "Software\Classes\VirtualStore\MACHINE\SOFTWARE"

; The skins folder, file by file (installer/shipped_files.py writes the two macros).
!tempfile SKIN_LIST
!system 'python3 shipped_files.py "${DIST}" "${SKIN_LIST}"' = 0
!include "${SKIN_LIST}"
!delfile "${SKIN_LIST}"

Name "${PRODUCT}"
OutFile "${OUTDIR}/T7MouseSetup-${VERSION}.exe"
InstallDir "$PROGRAMFILES\Zelvo\T7Mouse"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${T7VER_1}.${T7VER_2}.${T7VER_3}.${T7VER_4}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

Var AutoStart        ; 1 or 0
Var ConfigLanguage   ; en or zh-CN
Var RemoveSettings   ; uninstaller: 1 deletes the profiles and macros
Var OptionsAutoStart
Var OptionsEnglish
Var OptionsChinese

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; Drawn by installer/art/wizard_pictures.py in the configurator's look (paths are relative
; to this folder, where makensis works).
!define MUI_WELCOMEFINISHPAGE_BITMAP "wizard.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "wizard.bmp"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "header.bmp"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(RunNow)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartConfigurator

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
Page custom OptionsPage OptionsPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The wizard speaks the system's language when it is Simplified Chinese, else English.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString WelcomeText ${LANG_ENGLISH} "Setup will install the configurator of the Zelvo T7 gaming mouse and its screen-capture tool on this computer.$\r$\n$\r$\nIf the configurator is running, Setup closes it first. Profiles and macros you have made are kept.$\r$\n$\r$\nClick Next to continue."
LangString WelcomeText ${LANG_SIMPCHINESE} "安装程序将在本计算机上安装 Zelvo T7 游戏鼠标的配置程序及其屏幕截图工具。$\r$\n$\r$\n如果配置程序正在运行，安装程序会先将其关闭。您已创建的配置和宏将被保留。$\r$\n$\r$\n单击“下一步”继续。"
LangString OptionsTitle ${LANG_ENGLISH} "Options"
LangString OptionsTitle ${LANG_SIMPCHINESE} "选项"
LangString OptionsSubtitle ${LANG_ENGLISH} "How the configurator starts, and its language."
LangString OptionsSubtitle ${LANG_SIMPCHINESE} "选择配置程序的启动方式和显示语言。"
LangString AutoStartText ${LANG_ENGLISH} "Start the configurator with Windows (it waits in the notification area)"
LangString AutoStartText ${LANG_SIMPCHINESE} "随 Windows 启动配置程序（在通知区域中运行）"
LangString LanguageText ${LANG_ENGLISH} "Language of the configurator:"
LangString LanguageText ${LANG_SIMPCHINESE} "配置程序的语言："
LangString RunNow ${LANG_ENGLISH} "Start the T7 Mouse configurator"
LangString RunNow ${LANG_SIMPCHINESE} "启动 T7 鼠标配置程序"
LangString StillRunning ${LANG_ENGLISH} "The T7 Mouse configurator is still running.$\r$\n$\r$\nExit it from its icon in the notification area (right-click the icon, then Exit) and click Retry."
LangString StillRunning ${LANG_SIMPCHINESE} "T7 鼠标配置程序仍在运行。$\r$\n$\r$\n请右键单击通知区域中的图标并选择“退出”，然后单击“重试”。"
LangString AskRemoveSettings ${LANG_ENGLISH} "Also delete your profiles and macros?$\r$\n$\r$\nChoose No to keep them for a later installation."
LangString AskRemoveSettings ${LANG_SIMPCHINESE} "是否同时删除您的配置和宏？$\r$\n$\r$\n选择“否”可保留它们，供以后安装时使用。"
LangString NoFolder ${LANG_ENGLISH} "Setup cannot make the folder $INSTDIR ready for the programs (it may be a link, or not a folder).$\r$\n$\r$\nChoose another folder."
LangString NoFolder ${LANG_SIMPCHINESE} "安装程序无法为程序准备文件夹 $INSTDIR（它可能是一个链接，或不是文件夹）。$\r$\n$\r$\n请选择其他文件夹。"
LangString ShortcutConfigurator ${LANG_ENGLISH} "T7 Mouse"
LangString ShortcutConfigurator ${LANG_SIMPCHINESE} "T7 鼠标"
LangString ShortcutUninstall ${LANG_ENGLISH} "Uninstall T7 Mouse"
LangString ShortcutUninstall ${LANG_SIMPCHINESE} "卸载 T7 鼠标"

; Asks a running configurator to close (the close request of its main window ends it) and
; waits up to five seconds; then asks the user to exit it from the tray. Cancel, or a silent
; run, ends the setup without changing anything.
!macro CLOSE_CONFIGURATOR un
Function ${un}CloseConfigurator
  Push $0
  Push $1
  retry:
    FindWindow $0 "" "${MAIN_WINDOW}"
    ${If} $0 == 0
      Goto done
    ${EndIf}
    System::Call "user32::PostMessageW(p r0, i ${WM_CLOSE}, p 0, p 0)"
    StrCpy $1 0
    ${Do}
      Sleep 100
      IntOp $1 $1 + 1
      FindWindow $0 "" "${MAIN_WINDOW}"
      ${If} $0 == 0
      ${OrIf} $1 >= 50
        ${Break}
      ${EndIf}
    ${Loop}
    ${If} $0 == 0
      Goto done
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  done:
  ; The window is gone; the process may still be finishing, so wait (bounded) until its
  ; program file can be replaced.
  StrCpy $1 0
  ${DoWhile} ${FileExists} "$INSTDIR\T7Mouse.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\T7Mouse.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 >= 50
      ${Break}
    ${EndIf}
    Sleep 100
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro CLOSE_CONFIGURATOR ""
!insertmacro CLOSE_CONFIGURATOR "un."

; Opens a folder (or, with SetFileRights, a file with no other name) without following a link
; and sets the given owner and rights on that very object, with no walk through what a folder
; holds. Takes the path on top of the stack and the SDDL below it; leaves "ok" or the cause.
Function SetFileRights
  Push 0     ; the attributes to find: a plain file
  Call SetObjectRights
FunctionEnd

Function SetFolderRights
  Push 0x10  ; a folder
  Call SetObjectRights
FunctionEnd

Function SetObjectRights
  Exch $5  ; the attributes to find; below: path, SDDL
  Exch
  Exch $0  ; path
  Exch 2
  Exch $1  ; SDDL; the stack now holds the caller's $1, $5 and $0 from the top
  Push $2
  Push $3
  Push $4
  ; READ_CONTROL | WRITE_DAC | WRITE_OWNER; FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT
  System::Call 'kernel32::CreateFileW(w r0, i 0x000E0000, i 7, p 0, i 3, i 0x02200000, p 0) i .r2'
  ${If} $2 = -1
    StrCpy $0 "cannot open"
    Goto done
  ${EndIf}
  ; A link, or another kind of object in the place, is refused: nothing is set through it. So
  ; is a file with a second name (a hard link to something else).
  System::Call 'kernel32::GetFileAttributesW(w r0) i .r3'
  IntOp $4 $3 & 0x410
  ${If} $3 = -1
  ${OrIf} $4 <> $5
    System::Call 'kernel32::CloseHandle(p r2)'
    StrCpy $0 "not what was expected"
    Goto done
  ${EndIf}
  ${If} $5 = 0
    System::Alloc 52  ; BY_HANDLE_FILE_INFORMATION
    Pop $4
    System::Call 'kernel32::GetFileInformationByHandle(p r2, p r4) i .r3'
    System::Call '*$4(i, i, i, i, i, i, i, i, i, i, i .r5)'  ; nNumberOfLinks after ten DWORDs
    System::Free $4
    ${If} $3 = 0
    ${OrIf} $5 <> 1
      System::Call 'kernel32::CloseHandle(p r2)'
      StrCpy $0 "not a single file"
      Goto done
    ${EndIf}
  ${EndIf}
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w r1, i 1, *p .r4, p 0) i .r3'
  StrCpy $0 "cannot set"
  ${If} $3 <> 0
    ; OWNER | DACL on the handle itself; the descriptor carries its protected flag.
    System::Call 'ntdll::NtSetSecurityObject(p r2, i 5, p r4) i .r3'
    ${If} $3 = 0
      StrCpy $0 "ok"
    ${EndIf}
    System::Call 'kernel32::LocalFree(p r4)'
  ${EndIf}
  System::Call 'kernel32::CloseHandle(p r2)'
  done:
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $5
  Exch $0
FunctionEnd

; Makes the program folder with its rights in one step: they are on it from its first moment,
; before anything is written into it. A folder that is there already (an earlier installation,
; or one made before) gets the same rights on the folder itself.
Function MakeProgramFolder
  Push $0
  Push $1
  Push $2
  ${GetParent} "$INSTDIR" $0
  CreateDirectory "$0"
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${PROGRAM_FOLDER_SDDL}", i 1, *p .r1, p 0) i .r0'
  ${If} $0 = 0
    Goto failed
  ${EndIf}
  System::Call '*(i 12, p r1, i 0) p .r2'  ; SECURITY_ATTRIBUTES
  System::Call 'kernel32::CreateDirectoryW(w "$INSTDIR", p r2) i .r0 ?e'
  Exch $0  ; last error, the result below it
  System::Free $2
  System::Call 'kernel32::LocalFree(p r1)'
  Pop $2   ; the result of CreateDirectoryW
  ${If} $2 <> 0
    Goto made
  ${EndIf}
  ${If} $0 <> 183  ; ERROR_ALREADY_EXISTS
    Goto failed
  ${EndIf}
  Push "${PROGRAM_FOLDER_SDDL}"
  Push "$INSTDIR"
  Call SetFolderRights
  Pop $0
  ${If} $0 != "ok"
    Goto failed
  ${EndIf}
  made:
  Pop $2
  Pop $1
  Pop $0
  Return
  failed:
  MessageBox MB_OK|MB_ICONSTOP "$(NoFolder)" /SD IDOK
  SetErrorLevel 2
  Quit
FunctionEnd

Function .onInit
  SetShellVarContext all
  StrCpy $AutoStart ""
  StrCpy $ConfigLanguage ""
  ; What the last installation chose.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "ConfigLanguage"
  ${If} $0 != ""
    StrCpy $ConfigLanguage $0
  ${EndIf}
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    ReadRegStr $1 HKLM "${RUN_KEY}" "${RUN_VALUE}"
    ${If} $1 == ""
      StrCpy $AutoStart 0
    ${Else}
      StrCpy $AutoStart 1
    ${EndIf}
  ${EndIf}
  ; What the command line asks.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AUTOSTART=" $0
  ${IfNot} ${Errors}
    ${If} $0 == 0
      StrCpy $AutoStart 0
    ${Else}
      StrCpy $AutoStart 1
    ${EndIf}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/LANGUAGE=" $0
  ${IfNot} ${Errors}
    StrCpy $ConfigLanguage $0
    ; The wizard then speaks that language too.
    ${If} $0 == "zh-CN"
      StrCpy $LANGUAGE ${LANG_SIMPCHINESE}
    ${ElseIf} $0 == "en"
      StrCpy $LANGUAGE ${LANG_ENGLISH}
    ${EndIf}
  ${EndIf}
  ; Defaults.
  ${If} $AutoStart == ""
    StrCpy $AutoStart 1
  ${EndIf}
  ${If} $ConfigLanguage == ""
    ${If} $LANGUAGE == ${LANG_SIMPCHINESE}
      StrCpy $ConfigLanguage "zh-CN"
    ${Else}
      StrCpy $ConfigLanguage "en"
    ${EndIf}
  ${EndIf}
  ${If} $ConfigLanguage != "zh-CN"
    StrCpy $ConfigLanguage "en"
  ${EndIf}
FunctionEnd

Function OptionsPage
  !insertmacro MUI_HEADER_TEXT "$(OptionsTitle)" "$(OptionsSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${If} $0 == error
    Abort
  ${EndIf}
  ${NSD_CreateCheckbox} 0 0 100% 12u "$(AutoStartText)"
  Pop $OptionsAutoStart
  ${If} $AutoStart == 1
    ${NSD_Check} $OptionsAutoStart
  ${EndIf}
  ${NSD_CreateLabel} 0 30u 100% 10u "$(LanguageText)"
  Pop $0
  ${NSD_CreateRadioButton} 10u 44u 90% 12u "English"
  Pop $OptionsEnglish
  ${NSD_AddStyle} $OptionsEnglish ${WS_GROUP}
  ${NSD_CreateRadioButton} 10u 58u 90% 12u "简体中文"
  Pop $OptionsChinese
  ${If} $ConfigLanguage == "zh-CN"
    ${NSD_Check} $OptionsChinese
  ${Else}
    ${NSD_Check} $OptionsEnglish
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function OptionsPageLeave
  ${NSD_GetState} $OptionsAutoStart $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AutoStart 1
  ${Else}
    StrCpy $AutoStart 0
  ${EndIf}
  ${NSD_GetState} $OptionsChinese $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $ConfigLanguage "zh-CN"
  ${Else}
    StrCpy $ConfigLanguage "en"
  ${EndIf}
FunctionEnd

; Only the setup runs with administrator rights: the configurator is started through the
; desktop's shell, so it runs as the user like every later start.
Function StartConfigurator
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\T7Mouse.exe"'
FunctionEnd

Section "-Program"
  Call CloseConfigurator
  Call MakeProgramFolder
  SetOutPath "$INSTDIR"
  ; Only the program's own files: Profile\ and the registry key are the user's and are kept.
  File "${DIST}/T7Mouse.exe"
  File "${DIST}/Capturo.exe"
  File "${DIST}/Tessor.dll"
  File "${DIST}/Pavlix.dll"
  File "${DIST}/Corvel.dll"
  !insertmacro INSTALL_SKINS

  SetOutPath "$INSTDIR"
  ${If} $ConfigLanguage == "zh-CN"
    File "/oname=language.xml" "${LANGROOT}/zh-CN/language.xml"
  ${Else}
    File "/oname=language.xml" "${LANGROOT}/language.xml"
  ${EndIf}

  ; A new Profile\ inherits the folder's rights. One left by an earlier installation gets them
  ; too, on the folder itself (never through a link in its place).
  System::Call 'kernel32::CreateDirectoryW(w "$INSTDIR\Profile", p 0) i .r0'
  ${If} $0 = 0
    Push "${INHERITING_FOLDER_SDDL}"
    Push "$INSTDIR\Profile"
    Call SetFolderRights
    Pop $0
    ${If} $0 == "ok"
      ${For} $1 1 5
        Push "${INHERITING_FILE_SDDL}"
        Push "$INSTDIR\Profile\Profile$1.cfg"
        Call SetFileRights
        Pop $0
      ${Next}
    ${EndIf}
  ${EndIf}
  ; The key keeps only what it inherits from Software (users read); an earlier installation's
  ; grant goes. Windows puts the parent's inherited entries in place of the ones given here.
  WriteRegStr HKLM "${SETTINGS_KEY}" "" ""
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${INHERITING_KEY_SDDL}", i 1, *p .r1, p 0) i .r0'
  ${If} $0 <> 0
    System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i .r2, *p .r3, *i .r4) i .r0'
    ${If} $0 <> 0
      ; SE_REGISTRY_KEY 4; DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION
      System::Call 'advapi32::SetNamedSecurityInfoW(w "MACHINE\${SETTINGS_KEY}", i 4, i 0x20000004, p 0, p 0, p r3, p 0) i .r0'
    ${EndIf}
    System::Call 'kernel32::LocalFree(p r1)'
  ${EndIf}

  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\$(ShortcutConfigurator).lnk" "$INSTDIR\T7Mouse.exe" "" \
    "$INSTDIR\T7Mouse.exe" 0
  CreateShortcut "${MENU_FOLDER}\$(ShortcutUninstall).lnk" "$INSTDIR\Uninstall.exe" "" \
    "$INSTDIR\Uninstall.exe" 0
  ; The folder's shortcut names depend on the wizard's language; remember them for removal.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "ShortcutConfigurator" "$(ShortcutConfigurator)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "ShortcutUninstall" "$(ShortcutUninstall)"

  ; The configurator hides itself into the notification area at every start, so the plain
  ; program path is all that starting with Windows needs.
  ${If} $AutoStart == 1
    WriteRegStr HKLM "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\T7Mouse.exe"'
  ${Else}
    DeleteRegValue HKLM "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\T7Mouse.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "ConfigLanguage" "$ConfigLanguage"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Deletes Profile1.cfg .. Profile5.cfg from the folder on the stack, then the folder when it is
; left empty; nothing when the folder is a link (or not a folder).
Function un.RemoveProfiles
  Exch $0
  Push $1
  Push $2
  System::Call 'kernel32::GetFileAttributesW(w r0) i .r1'
  IntOp $2 $1 & 0x410  ; FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT
  ${If} $1 != -1
  ${AndIf} $2 = 0x10
    ${For} $1 1 5
      Delete "$0\Profile$1.cfg"
    ${Next}
    RMDir "$0"
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function un.onInit
  SetShellVarContext all
  StrCpy $RemoveSettings 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $0
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.CloseConfigurator
  ${If} $RemoveSettings != 1
    MessageBox MB_YESNO|MB_ICONQUESTION "$(AskRemoveSettings)" /SD IDNO IDNO keep
    StrCpy $RemoveSettings 1
    keep:
  ${EndIf}

  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "ShortcutConfigurator"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "ShortcutUninstall"
  ${If} $0 != ""
    Delete "${MENU_FOLDER}\$0.lnk"
  ${EndIf}
  ${If} $1 != ""
    Delete "${MENU_FOLDER}\$1.lnk"
  ${EndIf}
  RMDir "${MENU_FOLDER}"

  DeleteRegValue HKLM "${RUN_KEY}" "${RUN_VALUE}"

  Delete "$INSTDIR\T7Mouse.exe"
  Delete "$INSTDIR\Capturo.exe"
  Delete "$INSTDIR\Tessor.dll"
  Delete "$INSTDIR\Pavlix.dll"
  Delete "$INSTDIR\Corvel.dll"
  Delete "$INSTDIR\language.xml"
  !insertmacro REMOVE_SKINS

  ${If} $RemoveSettings == 1
    ; The five profiles by name, in the program's own Profile\ only (not through a link).
    Push "$INSTDIR\Profile"
    Call un.RemoveProfiles
    DeleteRegKey HKLM "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKLM "Software\ZELVO"
    ; The copies Windows kept for this user when the configurator saved without the rights to
    ; the machine's: files under VirtualStore in the user's local application data, and the
    ; key under the user's classes (the second path is a 32-bit program's on 64-bit Windows).
    SetShellVarContext current
    StrCpy $0 "$INSTDIR" "" 3  ; without "C:\"
    Push "$LOCALAPPDATA\VirtualStore\$0\Profile"
    Call un.RemoveProfiles
    RMDir "$LOCALAPPDATA\VirtualStore\$0"
    SetShellVarContext all
    DeleteRegKey HKCU "${VIRTUAL_SETTINGS_KEY}\ZELVO\T7Mouse"
    DeleteRegKey /ifempty HKCU "${VIRTUAL_SETTINGS_KEY}\ZELVO"
    DeleteRegKey HKCU "${VIRTUAL_SETTINGS_KEY}\WOW6432Node\ZELVO\T7Mouse"
    DeleteRegKey /ifempty HKCU "${VIRTUAL_SETTINGS_KEY}\WOW6432Node\ZELVO"
  ${EndIf}

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Uninstall.exe"
  ; An empty profile folder holds no settings: the configurator never saved one there.
  RMDir "$INSTDIR\Profile"
  RMDir "$INSTDIR"
  ; The maker's folder under Program Files, when it is left empty (never a folder of the user's).
  ${If} "$INSTDIR" == "$PROGRAMFILES\Zelvo\T7Mouse"
    RMDir "$PROGRAMFILES\Zelvo"
  ${EndIf}
SectionEnd
