#pragma once
// How every procedure reports an unexpected error: the body runs inside Guard(), which catches what it throws,
// hands the error with its location text and line to the central reporter, and returns the empty value, so the
// caller goes on.
#include <QString>
#include <QStringList>

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/numtext.h"

// Error numbers used across the program.
enum ErrorNumber : int {
    errInvalidCall = 5,        // invalid procedure call or argument
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscript = 9,          // subscript out of range
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errFileNotFound = 53,
    errDiskFull = 61,
    errPermissionDenied = 70,
    errFileAlreadyOpen = 55,
    errInputPastEnd = 62,
    errPathAccess = 75,
    errPathNotFound = 76,
    errNoSurface = 480,        // an off-screen picture surface cannot be created
    errInvalidPicture = 481,   // a file that is not a picture the loader reads
    errInternal = 51,
};

// What reaches the central reporter.
struct ProgramError {
    int number = 0;
    QString description;
    QString location;  // "Module:Procedure (arg1, arg2)"
    int line = 0;
    QString unsaved;   // a save that failed: the file it could not write ("" for every other error)
};

// Thrown inside a procedure's body to fail it; Guard() turns it into a report.
class ProcFailure : public std::runtime_error {
public:
    ProcFailure(int number, const QString& description,
                std::source_location where = std::source_location::current());
    int number;
    int line;
    QString description;
    QString unsaved;  // as in ProgramError
};

[[noreturn]] void RaiseError(int number, const QString& description = {},
                             std::source_location where = std::source_location::current());

// The standard description of an error number ("Subscript out of range").
QString ErrorDescription(int number);

// The central reporter installs itself as the sink; until then (and in tests) errors are kept in a log that
// tests can read. Returns the previous sink.
using ErrorSink = std::function<void(const ProgramError&)>;
ErrorSink SetErrorSink(ErrorSink sink);
void DeliverError(const ProgramError& error);

// How many errors were delivered so far (to the sink or the log).
quint64 DeliveredErrorCount();
// Errors delivered while no sink was installed, oldest first.
const std::vector<ProgramError>& UnhandledErrors();
void ClearUnhandledErrors();

// Location text: "Module:Procedure" or "Module:Procedure (a, b)".
inline QString ArgText(const QString& v) { return v; }
inline QString ArgText(const char* v) { return QString::fromUtf8(v); }
inline QString ArgText(const std::string& v) { return QString::fromStdString(v); }
inline QString ArgText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
template <class T>
    requires std::is_integral_v<T>
QString ArgText(T v) { return QString::number(v); }
template <class T>
    requires std::is_floating_point_v<T>
QString ArgText(T v) { return NumberText(static_cast<double>(v)); }

template <class... A>
QString LocationText(const char* location, const A&... args) {
    QString text = QString::fromUtf8(location);
    if constexpr (sizeof...(A) > 0) {
        QStringList parts{ArgText(args)...};
        text += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    return text;
}

namespace errors_detail {
void ReportCurrentException(const QString& location);
}

// Runs body; on an exception reports it under "location (args)" and returns fallback.
template <class F, class R, class... A>
R GuardOr(const char* location, R fallback, F&& body, const A&... args) {
    try {
        return body();
    } catch (...) {
        errors_detail::ReportCurrentException(LocationText(location, args...));
        return fallback;
    }
}

// Runs body; on an exception reports it and returns the empty value of body's result.
template <class F, class... A>
auto Guard(const char* location, F&& body, const A&... args) -> decltype(body()) {
    using R = decltype(body());
    try {
        return body();
    } catch (...) {
        errors_detail::ReportCurrentException(LocationText(location, args...));
        if constexpr (!std::is_void_v<R>) return R{};
    }
}
