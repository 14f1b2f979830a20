/*
 * Turns exceptions into ProgramError records and passes them on. ReportCurrentException sorts the
 * exception being handled into a number and a description, and DeliverError counts the record and
 * gives it to the sink, or keeps it in a list while there is none.
 */
#include "platform/errors.h"

#include <new>
#include <vector>

namespace {
// test hook: the reporter Main installs, or a test's (SetErrorSink); without one the errors are kept
ErrorSink sink;
// Installing a sink later does not send it the errors already kept here.
std::vector<ProgramError> unhandled;
}  // namespace

// An empty description is replaced by the number's standard text in the description field, while
// what() keeps the text as it was passed.
ProcFailure::ProcFailure(int number_, const QString& description_, std::source_location where)
    : std::runtime_error(description_.toStdString()),
      number(number_),
      line(static_cast<int>(where.line())),
      description(description_.isEmpty() ? ErrorDescription(number_) : description_) {}

void RaiseError(int number, const QString& description, std::source_location where) {
    // Passing where on keeps the line of RaiseError's caller; left out, the default would name
    // this line.
    throw ProcFailure(number, description, where);
}

QString ErrorDescription(int number) {
    switch (number) {
        case errInvalidCall: return QStringLiteral("Invalid procedure call or argument");
        case errOverflow: return QStringLiteral("Overflow");
        case errOutOfMemory: return QStringLiteral("Out of memory");
        case errSubscript: return QStringLiteral("Subscript out of range");
        case errDivisionByZero: return QStringLiteral("Division by zero");
        case errTypeMismatch: return QStringLiteral("Type mismatch");
        case errInternal: return QStringLiteral("Internal error");
        case errFileNotFound: return QStringLiteral("File not found");
        case errFileAlreadyOpen: return QStringLiteral("File already open");
        case errDiskFull: return QStringLiteral("Disk full");
        case errPermissionDenied: return QStringLiteral("Permission denied");
        case errInputPastEnd: return QStringLiteral("Input past end of file");
        case errPathAccess: return QStringLiteral("Path/File access error");
        case errPathNotFound: return QStringLiteral("Path not found");
        case errInvalidPicture: return QStringLiteral("Invalid picture");
        case errNoSurface: return QStringLiteral("Cannot create an off-screen picture surface");
        default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// The previous sink is handed back so that a caller can restore it. An empty function sends errors
// to the list again.
ErrorSink SetErrorSink(ErrorSink next) {
    ErrorSink previous = std::move(sink);
    sink = std::move(next);
    return previous;
}

namespace {
// scratch: only its growth over a call is read
quint64 delivered = 0;
}

quint64 DeliveredErrorCount() { return delivered; }

void DeliverError(const ProgramError& error) {
    // Counted before the sink runs, so a sink that asks for the count finds this error included.
    ++delivered;
    if (sink) {
        sink(error);
    } else {
        unhandled.push_back(error);
    }
}

const std::vector<ProgramError>& UnhandledErrors() { return unhandled; }
void ClearUnhandledErrors() { unhandled.clear(); }

namespace errors_detail {
// Must be called from inside a catch block: the bare throw below rethrows the exception being
// handled, and with none it ends the program. The handlers run from the specific types to
// std::exception, which would otherwise take them all. Only ProcFailure carries a line; for the
// others it stays 0.
void ReportCurrentException(const QString& location) {
    ProgramError error;
    error.location = location;
    try {
        throw;
    } catch (const ProcFailure& e) {
        error.number = e.number;
        error.description = e.description;
        error.line = e.line;
        error.unsaved = e.unsaved;
    } catch (const std::out_of_range& e) {
        error.number = errSubscript;
        error.description = ErrorDescription(errSubscript);
    } catch (const std::bad_alloc&) {
        error.number = errOutOfMemory;
        error.description = ErrorDescription(errOutOfMemory);
    } catch (const std::exception& e) {
        error.number = errInternal;
        error.description = QString::fromUtf8(e.what());
    } catch (...) {
        error.number = errInternal;
        error.description = ErrorDescription(errInternal);
    }
    DeliverError(error);
}
}  // namespace errors_detail
