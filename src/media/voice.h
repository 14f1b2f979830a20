#pragma once
// A speech voice as the main window sees it: it announces when a stream of speech starts and ends.
#include <QObject>
#include <QVariant>

class SpeechVoice : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void StartStream(int streamNumber, const QVariant& streamPosition);
    void EndStream(int streamNumber, const QVariant& streamPosition);
};
