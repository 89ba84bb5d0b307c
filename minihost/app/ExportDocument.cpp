/*
 * Copies the stored bytes of one document either to a stream or to a file. ExportDocument first
 * refuses a target that is the database itself, then reads the content, then writes it to `out` or
 * hands it to ReplaceFile. ReplaceFile writes directly to an existing path that is neither a
 * regular file nor a directory. Everything else goes through QSaveFile's temporary file, which is
 * committed only after the whole write succeeds. Every write failure ends in CannotWrite's
 * std::runtime_error, which names the path.
 */
#include "minihost/app/ExportDocument.h"
#include "host/ErrorText.h"

#include "cli/FileIdentity.h"
#include "host/InputError.h"
#include "minihost/app/DocumentsFolder.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace minihost::app {

namespace {

[[noreturn]] void CannotWrite(const std::string& path, const std::string& reason) {
    throw std::runtime_error("cannot write " + path + ": " + reason + "; it was not replaced");
}

void WriteDevice(const std::string& path, const std::string& bytes) {
    std::ofstream device(path, std::ios::binary);
    device.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    device.flush();
    // Write and flush failures show up together in the stream state. errno is read at that point
    // for the reason.
    if (!device) {
        CannotWrite(path, ErrorText::Of(errno));
    }
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
    struct stat status {};
    // stat follows symbolic links, so a link to a device is written directly too. A directory
    // falls through to QSaveFile, whose open then fails.
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
        !S_ISDIR(status.st_mode)) {
        // A rename would put a plain file in the place of the device.
        WriteDevice(path, bytes);
        return;
    }
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly)) {
        CannotWrite(path, file.errorString().toStdString());
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        // The reason is taken before cancelWriting discards the temporary file.
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        CannotWrite(path, reason);
    }
    // Only a successful commit puts the new file in place of the old one.
    if (!file.commit()) {
        CannotWrite(path, file.errorString().toStdString());
    }
}

} // namespace

void ExportDocument(const ddb::DesignDatabase& database, std::string_view name,
                    const std::optional<std::string>& to, std::ostream& out) {
    // A missing `to`, or the name "-", means standard output.
    const bool toStream = !to || *to == "-";
    // Files are compared by identity rather than by path text, and this happens before the
    // document is read or any file is touched.
    if (!toStream &&
        cli::TFileIdentity::Of(*to).SameFileAs(cli::TFileIdentity::Of(database.Path()))) {
        throw TInputError("will not write " + *to + ": it is the design database " +
                          database.Path() + " itself");
    }
    // An unknown name throws TInputError here, before any output is written.
    const std::string content = database.ReadContent(FindNamedDocument(database, name).Id);
    if (!toStream) {
        ReplaceFile(*to, content);
        return;
    }
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out) {
        throw std::runtime_error("cannot write the document to standard output");
    }
}

} // namespace minihost::app
