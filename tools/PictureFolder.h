#pragma once

#include <QDir>
#include <QString>

#include <cstdio>
#include <optional>

/// The folder a picture tool writes into, from its command line `PROGRAM FOLDER` (made when
/// missing). Without one, or with "--help", the usage is printed and `exitCode` says how to
/// end: 0 after "--help", 2 after a wrong command line, 1 when the folder cannot be made.
inline std::optional<QDir> PictureFolder(int argc, char** argv, const char* usage, int& exitCode) {
    if (argc != 2 || QString(argv[1]) == QStringLiteral("--help")) {
        std::fputs(usage, argc == 2 ? stdout : stderr);
        exitCode = argc == 2 ? 0 : 2;
        return std::nullopt;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot make the folder %s\n", argv[0], argv[1]);
        exitCode = 1;
        return std::nullopt;
    }
    return folder;
}
