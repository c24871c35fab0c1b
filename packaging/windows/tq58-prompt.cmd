@echo off
rem A command prompt with k52 on its PATH, in the user's Documents\TQ58.
rem The PATH of the system stays as it is: only this prompt has k52 on it.
set "PATH=%~dp0;%PATH%"
set "TQ58_DOCS="
for /f "tokens=2,*" %%a in ('reg query "HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders" /v Personal 2^>nul ^| find "REG_"') do call set "TQ58_DOCS=%%b"
if not defined TQ58_DOCS set "TQ58_DOCS=%USERPROFILE%\Documents"
if not exist "%TQ58_DOCS%\TQ58\" mkdir "%TQ58_DOCS%\TQ58"
cd /d "%TQ58_DOCS%\TQ58"
set "TQ58_DOCS="
title TQ58 command prompt
echo k52 is on the PATH of this prompt: "k52 --help" lists what it does, "k52 ports" the COM ports.
