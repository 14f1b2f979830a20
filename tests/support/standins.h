#pragma once
// Stand-in programs on the search path: each named script records its name and arguments, one line a start, in a
// file the test reads. The search path is put back when the stand-ins go.
#include <QStringList>
#include <QTemporaryDir>

class StandInPrograms {
public:
    explicit StandInPrograms(const QStringList& names);
    ~StandInPrograms();
    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    // The starts so far, "name argument ...", waiting up to ms (spinning the event loop) for at least `atLeast`.
    QStringList Starts(int atLeast = 0, int ms = 5000) const;
    void Clear() const;

private:
    QTemporaryDir dir_;
    QByteArray path_;
    QString record_;
};
