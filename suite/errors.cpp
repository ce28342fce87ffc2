/*
 * Turns a run-time error number into a short fixed text through one switch; a number not listed
 * still gets a general text. The fail() helper in suite/files.cpp puts this text first in its
 * messages, before the action and the path.
 */
#include "suite/errors.h"

namespace ridu2 {

std::string describeError(int number) {
  switch (number) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kOutOfMemory: return "Out of memory";
    case kTypeMismatch: return "Bad number";
    case kDeviceIoError: return "Device I/O error";
    case kFileNotFound: return "File not found";
    case kBadFileMode: return "Bad file mode";
    case kDiskFull: return "Disk full";
    case kInputPastEnd: return "Input past end of file";
    case kBadRecordNumber: return "Bad record number";
    case kBadFileName: return "Bad file name";
    case kPermissionDenied: return "Permission denied";
    case kIndexEngineMissing: return "Index table cannot be opened";
    case kPathAccessError: return "Path/File access error";
    case kBadSettingsFile: return "Malformed settings file";
    case kDataDirectoryInUse: return "Data directory in use";
    default: return "Run-time error";
  }
}

}  // namespace ridu2
