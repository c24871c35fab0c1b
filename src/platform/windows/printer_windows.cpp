// The printer on Windows. "PRN" (the default of LPT1 and LPT2) is the
// default printer of Windows, reached through the spooler as a text job: the
// print processor renders the text, so a printer without a text mode of its
// own prints it too. "|command" runs the command (through CreateProcessW, no
// shell) with the bytes on its standard input; anything else is a file or
// device the bytes are appended to.
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <string>

#include "os.h"
#include "platform/printer.h"
#include "platform/spooler.h"

namespace platform {
namespace {

PrintStatus status(PrintError e, int cause) { return {e, cause}; }

PrintStatus spooler_failed(SpoolerStep step) {
  const DWORD e = GetLastError();
  return spooler_status(step, e, errno_of(e));
}

bool is_default_printer(const std::string& destination) {
  std::string d;
  for (char c : destination) d += static_cast<char>(std::towupper(static_cast<unsigned char>(c)));
  return d == "PRN" || d == "PRN:";
}

// The command's exit code for a command that had to be ended, as on Unix
// for one ended by SIGTERM.
constexpr UINT ENDED_CODE = 128 + 15;

class WindowsPrinter : public Printer {
 public:
  WindowsPrinter() = default;
  WindowsPrinter(const WindowsPrinter&) = delete;
  WindowsPrinter& operator=(const WindowsPrinter&) = delete;
  ~WindowsPrinter() override { close(); }

  PrintStatus open(const std::string& destination) override;
  bool is_open() const override { return file_ != INVALID_HANDLE_VALUE || printer_ != nullptr; }
  using Printer::write;
  PrintStatus write(const char* data, std::size_t size) override;
  PrintStatus close() override;

  // How long close() waits for a command before it ends it.
  static constexpr DWORD CLOSE_TIMEOUT_MS = 5000;

 private:
  PrintStatus open_spooler();
  PrintStatus start_command(const std::string& command_line);
  PrintStatus wait_command();

  HANDLE file_ = INVALID_HANDLE_VALUE;  // a file, a device or the command's input
  HANDLE printer_ = nullptr;            // the spooler's printer
  bool page_ = false;                   // a page of the job is started
  HANDLE process_ = nullptr;            // the command
  HANDLE job_ = nullptr;                // the command and whatever it starts
};

PrintStatus WindowsPrinter::open(const std::string& destination) {
  close();
  if (!destination.empty() && destination[0] == '|') return start_command(destination.substr(1));
  if (is_default_printer(destination)) return open_spooler();
  // Appended to, as the Unix side appends: each write lands at the end.
  HANDLE h = CreateFileW(wide(destination).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return status(PrintError::NOT_READY, last_errno());
  file_ = h;
  return {};
}

PrintStatus WindowsPrinter::open_spooler() {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return spooler_failed(SpoolerStep::FIND_DEFAULT);
  std::wstring name(size, L'\0');
  if (!GetDefaultPrinterW(name.data(), &size)) return spooler_failed(SpoolerStep::FIND_DEFAULT);
  name.resize(wcslen(name.c_str()));
  HANDLE h = nullptr;
  if (!OpenPrinterW(name.data(), &h, nullptr)) return spooler_failed(SpoolerStep::OPEN);
  wchar_t doc_name[] = L"TQ58 settings";
  wchar_t data_type[] = L"TEXT";
  DOC_INFO_1W doc = {doc_name, nullptr, data_type};
  if (StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) {
    PrintStatus st = spooler_failed(SpoolerStep::START);
    ClosePrinter(h);
    return st;
  }
  printer_ = h;
  if (!StartPagePrinter(h)) {
    PrintStatus st = spooler_failed(SpoolerStep::START);
    close();
    return st;
  }
  page_ = true;
  return {};
}

PrintStatus WindowsPrinter::start_command(const std::string& command_line) {
  if (command_line.find_first_not_of(" \t") == std::string::npos) return status(PrintError::NOT_READY, EINVAL);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return status(PrintError::NOT_READY, last_errno());
  SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
  // What the command prints itself would land on the program's screen: it
  // goes nowhere.
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = read_end;
  si.hStdOutput = nul;
  si.hStdError = nul;
  std::wstring line = wide(command_line);
  PROCESS_INFORMATION pi{};
  // Away from the console's Ctrl+C, and in a job, so that what it leaves
  // running ends with it.
  const BOOL started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                     CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
  const DWORD e = GetLastError();
  CloseHandle(read_end);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  if (!started) {
    CloseHandle(write_end);
    return status(PrintError::NOT_READY, errno_of(e));
  }
  job_ = CreateJobObjectW(nullptr, nullptr);
  if (job_ && !AssignProcessToJobObject(job_, pi.hProcess)) {
    CloseHandle(job_);
    job_ = nullptr;
  }
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  file_ = write_end;
  return {};
}

PrintStatus WindowsPrinter::write(const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1 << 20));
    DWORD n = 0;
    if (printer_) {
      if (!WritePrinter(printer_, const_cast<char*>(data + done), chunk, &n) || n == 0) {
        const DWORD e = n == 0 && GetLastError() == ERROR_SUCCESS ? 0 : GetLastError();
        return spooler_status(SpoolerStep::WRITE, e, errno_of(e));
      }
    } else if (file_ != INVALID_HANDLE_VALUE) {
      if (!WriteFile(file_, data + done, chunk, &n, nullptr) || n == 0)
        return status(PrintError::WRITE_FAULT, n == 0 && GetLastError() == ERROR_SUCCESS ? EIO : last_errno());
    } else {
      return status(PrintError::WRITE_FAULT, EBADF);
    }
    done += n;
  }
  return {};
}

PrintStatus WindowsPrinter::wait_command() {
  PrintStatus st;
  if (WaitForSingleObject(process_, CLOSE_TIMEOUT_MS) == WAIT_TIMEOUT) {
    // It does not finish: end it, and whatever it started.
    if (job_)
      TerminateJobObject(job_, ENDED_CODE);
    else
      TerminateProcess(process_, ENDED_CODE);
    WaitForSingleObject(process_, 1000);
  }
  DWORD code = 0;
  if (GetExitCodeProcess(process_, &code) && code != 0 && code != STILL_ACTIVE)
    st = status(PrintError::COMMAND_FAILED, static_cast<int>(code));
  // What it left running ends with it.
  if (job_) TerminateJobObject(job_, ENDED_CODE);
  CloseHandle(process_);
  process_ = nullptr;
  if (job_) CloseHandle(job_);
  job_ = nullptr;
  return st;
}

PrintStatus WindowsPrinter::close() {
  PrintStatus st;
  if (printer_) {
    if (page_ && !EndPagePrinter(printer_)) st = spooler_failed(SpoolerStep::END);
    if (!EndDocPrinter(printer_) && st.ok()) st = spooler_failed(SpoolerStep::END);
    ClosePrinter(printer_);
    printer_ = nullptr;
    page_ = false;
  }
  if (file_ != INVALID_HANDLE_VALUE) {
    if (!CloseHandle(file_) && st.ok()) st = status(PrintError::WRITE_FAULT, last_errno());
    file_ = INVALID_HANDLE_VALUE;
  }
  if (process_) {
    PrintStatus cmd = wait_command();
    if (st.ok()) st = cmd;
  }
  return st;
}

}  // namespace

std::unique_ptr<Printer> make_printer() { return std::make_unique<WindowsPrinter>(); }

std::string default_printer() { return "PRN"; }

}  // namespace platform
