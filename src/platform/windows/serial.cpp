// windows.h first, in a block of its own: the other system headers need
// its types.
#include <windows.h>

#include <timeapi.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "os.h"
#include "platform/console.h"
#include "serial_port.h"

namespace platform {

namespace {

SerialStatus status(SerialError e, int cause = 0) { return {e, cause}; }

// How Windows' refusals read to someone plugging in a cable. A port that
// another program holds answers "access denied": Windows opens a port for
// one program only.
SerialStatus from_win(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_BAD_UNIT:
      return status(SerialError::NO_DEVICE, ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
      return status(SerialError::BUSY, EBUSY);
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_HANDLE:
      return status(SerialError::NOT_A_PORT, ENOTTY);
    default:
      return status(SerialError::FAILED, errno_of(e));
  }
}

SerialStatus last_failure() { return from_win(GetLastError()); }

long long steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A byte may wait behind the one the line shifts out, no more: a line that
// stops is then noticed within the time-out, not after a buffer of bytes.
constexpr unsigned QUEUE_LIMIT = 2;

bool is_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string device_name(const std::string& port) {
  std::string name = port;
  if (name.rfind("\\\\.\\", 0) == 0) name = name.substr(4);
  if (name.size() > 3 && (name[0] == 'C' || name[0] == 'c') && (name[1] == 'O' || name[1] == 'o') &&
      (name[2] == 'M' || name[2] == 'm') && is_digits(name.substr(3)))
    return "\\\\.\\COM" + name.substr(3);
  return port;
}

std::string claim_name(const std::string& port) {
  std::string name = device_name(port);
  if (name.rfind("\\\\.\\", 0) == 0) name = name.substr(4);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : name)
    if (c == '\\') c = '/';  // no namespace of the object manager in the name
  return "Local\\TQ58 serial port " + name;
}

bool port_claimed(const std::string& port) {
  HANDLE m = OpenMutexW(SYNCHRONIZE, FALSE, wide(claim_name(port)).c_str());
  if (!m) return false;
  CloseHandle(m);
  return true;
}

std::unique_ptr<SerialPort> make_serial_port() { return std::make_unique<WindowsSerialPort>(); }

// Windows keeps no slack per thread: its sleeps are as precise as the
// system timer, which the program does not change.
PreciseTimers::PreciseTimers() {}
PreciseTimers::~PreciseTimers() {}

std::string default_serial_port(int index) { return "COM" + std::to_string(index + 1); }

SerialStatus WindowsSerialPort::open(const std::string& path) {
  close();
  if (path.empty()) return status(SerialError::NO_DEVICE, ENOENT);
  // No sharing: Windows' own serial driver keeps every other program off
  // the port meanwhile. A named object for the port claims it as well, for
  // the drivers that do not (a virtual port, Wine's).
  HANDLE claim = CreateMutexW(nullptr, FALSE, wide(claim_name(path)).c_str());
  if (claim && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(claim);
    return status(SerialError::BUSY, EBUSY);
  }
  HANDLE h = CreateFileW(wide(device_name(path)).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const SerialStatus st = last_failure();
    if (claim) CloseHandle(claim);
    return st;
  }
  if (GetFileType(h) != FILE_TYPE_CHAR) {
    CloseHandle(h);
    if (claim) CloseHandle(claim);
    return status(SerialError::NOT_A_PORT, ENOTTY);
  }
  claim_ = claim;
  DCB saved{};
  saved.DCBlength = sizeof saved;
  if (!GetCommState(h, &saved)) {
    const SerialStatus st = from_win(GetLastError());
    CloseHandle(h);
    release_claim();
    return st.error == SerialError::FAILED ? status(SerialError::NOT_A_PORT, ENOTTY) : st;
  }
  DCB dcb = saved;
  dcb.BaudRate = 4800;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = TWOSTOPBITS;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
  DCB got{};
  got.DCBlength = sizeof got;
  if (!SetCommState(h, &dcb) || !GetCommState(h, &got) || got.BaudRate != 4800 || got.ByteSize != 8 ||
      got.Parity != NOPARITY || got.StopBits != TWOSTOPBITS) {
    // A port that cannot do 4800 8N2 is of no use.
    SetCommState(h, &saved);
    CloseHandle(h);
    release_claim();
    return status(SerialError::FAILED, EINVAL);
  }
  handle_ = h;
  saved_.assign(reinterpret_cast<const char*>(&saved), sizeof saved);
  dtr_ = rts_ = true;
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = MAXDWORD;  // a read gives what has come, at once
  t.WriteTotalTimeoutConstant = static_cast<DWORD>(send_timeout_ms);
  SetCommTimeouts(h, &t);
  // The pauses between the bytes sent and the waits for bytes are short
  // sleeps: the system's timer ticks every millisecond while the port is
  // open, not every 16.
  timeBeginPeriod(1);
  PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);  // nothing from before counts
  DWORD errors = 0;
  ClearCommError(h, &errors, nullptr);
  return {};
}

void WindowsSerialPort::close() {
  if (!handle_) return;
  HANDLE h = static_cast<HANDLE>(handle_);
  if (saved_.size() == sizeof(DCB)) {
    DCB saved;
    std::memcpy(&saved, saved_.data(), sizeof saved);
    SetCommState(h, &saved);
  }
  CloseHandle(h);
  handle_ = nullptr;
  saved_.clear();
  release_claim();
  timeEndPeriod(1);
}

void WindowsSerialPort::release_claim() {
  if (claim_) CloseHandle(static_cast<HANDLE>(claim_));
  claim_ = nullptr;
}

bool WindowsSerialPort::queue_below(unsigned limit, long long deadline_ms) {
  HANDLE h = static_cast<HANDLE>(handle_);
  for (;;) {
    DWORD errors = 0;
    COMSTAT st{};
    // A port that cannot tell is taken at its word.
    if (!ClearCommError(h, &errors, &st) || st.cbOutQue < limit) return true;
    if (steady_ms() >= deadline_ms) return false;
    Sleep(1);
  }
}

SerialStatus WindowsSerialPort::send(unsigned char byte) {
  if (!handle_) return status(SerialError::NOT_OPEN);
  HANDLE h = static_cast<HANDLE>(handle_);
  if (!queue_below(QUEUE_LIMIT, steady_ms() + send_timeout_ms)) {
    PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);  // the line does not move: what waits is taken back
    return status(SerialError::TIMED_OUT);
  }
  DWORD n = 0;
  if (!WriteFile(h, &byte, 1, &n, nullptr)) return last_failure();
  if (n != 1) {
    PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
    return status(SerialError::TIMED_OUT);
  }
  return {};
}

SerialStatus WindowsSerialPort::drain() {
  if (!handle_) return status(SerialError::NOT_OPEN);
  HANDLE h = static_cast<HANDLE>(handle_);
  // The driver's queue first, within the time-out, then the transmitter.
  if (!queue_below(1, steady_ms() + send_timeout_ms)) {
    PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
    return status(SerialError::TIMED_OUT);
  }
  if (!FlushFileBuffers(h)) return last_failure();
  return {};
}

SerialStatus WindowsSerialPort::receive(unsigned char& byte, int timeout_ms) {
  byte = 0;
  if (!handle_) return status(SerialError::NOT_OPEN);
  HANDLE h = static_cast<HANDLE>(handle_);
  // Reads return at once with what has come; the wait is ours, in steps of
  // a millisecond, so that every driver (and Wine) behaves alike and a
  // Ctrl+C is seen within a step.
  const long long deadline = steady_ms() + (timeout_ms > 0 ? timeout_ms : 0);
  for (;;) {
    unsigned char c = 0;
    DWORD n = 0;
    if (!ReadFile(h, &c, 1, &n, nullptr)) {
      const DWORD e = GetLastError();
      // The adapter pulled out: the device is gone.
      if (e == ERROR_ACCESS_DENIED || e == ERROR_BAD_COMMAND || e == ERROR_DEVICE_NOT_CONNECTED ||
          e == ERROR_OPERATION_ABORTED)
        return status(SerialError::NO_DEVICE, EIO);
      return from_win(e);
    }
    DWORD errors = 0;
    if (ClearCommError(h, &errors, nullptr) && (errors & (CE_FRAME | CE_RXPARITY | CE_BREAK | CE_OVERRUN | CE_RXOVER)))
      return status(SerialError::LINE_ERROR);
    if (n == 1) {
      byte = c;
      return {};
    }
    if (steady_ms() >= deadline || interrupted()) return status(SerialError::TIMED_OUT);
    Sleep(1);
  }
}

SerialStatus WindowsSerialPort::flush() {
  if (!handle_) return status(SerialError::NOT_OPEN);
  HANDLE h = static_cast<HANDLE>(handle_);
  if (!PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT)) return last_failure();
  DWORD errors = 0;
  ClearCommError(h, &errors, nullptr);
  return {};
}

SerialStatus WindowsSerialPort::escape(unsigned long function) {
  if (!handle_) return status(SerialError::NOT_OPEN);
  if (EscapeCommFunction(static_cast<HANDLE>(handle_), function)) return {};
  return status(SerialError::FAILED, last_errno());
}

SerialStatus WindowsSerialPort::set_dtr(bool on) {
  SerialStatus st = escape(on ? SETDTR : CLRDTR);
  if (st.ok()) dtr_ = on;
  return st;
}

SerialStatus WindowsSerialPort::set_rts(bool on) {
  SerialStatus st = escape(on ? SETRTS : CLRRTS);
  if (st.ok()) rts_ = on;
  return st;
}

SerialStatus WindowsSerialPort::modem_lines(ModemLines& lines) {
  lines = {};
  if (!handle_) return status(SerialError::NOT_OPEN);
  DWORD bits = 0;
  if (!GetCommModemStatus(static_cast<HANDLE>(handle_), &bits)) return status(SerialError::FAILED, last_errno());
  // Windows does not read back the lines it drives: as last set.
  lines.dtr = dtr_;
  lines.rts = rts_;
  lines.cts = bits & MS_CTS_ON;
  lines.dsr = bits & MS_DSR_ON;
  lines.dcd = bits & MS_RLSD_ON;
  lines.ri = bits & MS_RING_ON;
  return {};
}

// Windows opens a port for one program and for any user: a refusal is
// never a matter of rights the user could change.
std::string serial_permission_hint(const std::string&) { return {}; }

}  // namespace platform
