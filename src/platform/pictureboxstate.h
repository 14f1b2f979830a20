#pragma once
// The state of the module of picturebox.h, apart from its procedures.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRgb>

#include "platform/savefile.h"

// Pictures read ahead of their use (the start reads its pictures while its splash pauses). ReadPicture gives the
// picture read ahead for a file once, when the file has not changed since; otherwise it reads the file.
struct PreloadedPicture {
    QImage picture;
    FileStamp stamp;  // of the file when it was read
};
struct PicturePreloadState {
    QHash<QString, PreloadedPicture> pictures;
};
extern PicturePreloadState picturePreload;
