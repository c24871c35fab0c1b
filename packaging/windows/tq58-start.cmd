@echo off
rem TQ58 in a console window of 80 x 25, started in the user's Documents\TQ58
rem (made when missing), so that TQ58.CFG and the saved files go there.
setlocal
set "TQ58_DOCS="
for /f "tokens=2,*" %%a in ('reg query "HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders" /v Personal 2^>nul ^| find "REG_"') do call set "TQ58_DOCS=%%b"
if not defined TQ58_DOCS set "TQ58_DOCS=%USERPROFILE%\Documents"
if not exist "%TQ58_DOCS%\TQ58\" mkdir "%TQ58_DOCS%\TQ58"
cd /d "%TQ58_DOCS%\TQ58"
mode con: cols=80 lines=25 >nul 2>&1
title TQ58
"%~dp0tq58.exe" %*
