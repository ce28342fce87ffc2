// Run-time errors: the only exception that travels past a reader. The one trap
// at the top of the main flow catches it, records the number in text setting 38
// and hands over to the suite menu.
#pragma once

#include <stdexcept>
#include <string>

namespace ridu2 {

enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kTypeMismatch = 13,
  kDeviceIoError = 57,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kPermissionDenied = 70,
  kIndexEngineMissing = 73,  // the indexed table cannot be opened
  kPathAccessError = 75,
  kBadSettingsFile = 80,
  kDataDirectoryInUse = 81,
};

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int number, const std::string& message)
      : std::runtime_error(message), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// A plain description of an error number, for the screen and standard error.
std::string describeError(int number);

}  // namespace ridu2
