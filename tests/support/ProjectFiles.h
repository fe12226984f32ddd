#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpressionMatch>
#include <QString>

class CControl;

// Project files as the editor writes them (UTF-16 big-endian behind a
// byte-order mark), read out of and packed into project archives, for tests
// that open crafted projects or look into saved ones.
namespace ProjectFiles {

// The text of a project file's bytes.
QString decoded(const QByteArray &bytes);
// The bytes of a project file holding that text.
QByteArray encoded(const QString &text);

// The text of the project file packed in that archive; empty when it cannot
// be unpacked. Unpacked beside the project on show, which it leaves as it is.
QString projectIn(const QString &archivePath);
// Packs the project text, and a file of that name under "image" when one is
// named, as the archive archivePath, making its folder; whether it was written.
bool pack(const QString &archivePath, const QString &project, const QString &imageName = QString(),
          const QByteArray &image = QByteArray());

// Packs, as the archive archivePath, one project file "show.cpf" that
// unpacks to `size` bytes: the project text's start before `</VMD>`, spaces,
// then `</VMD>`. Compressed a piece at a time: even hundreds of megabytes
// take little memory and a small archive. Whether it was written.
bool packLarge(const QString &archivePath, const QString &project, qint64 size);

// The block of the first control of that name, from its start tag to its end tag.
QRegularExpressionMatch controlBlock(const QString &project, const QString &name);
// The control's block with its own id (not a widget's) set to id; empty when it has none.
QString withOwnId(const QString &block, qint32 id);
// The same with the id's text as the file gives it, whatever it holds.
QString withOwnId(const QString &block, const QString &idText);

// Every control of every panel below pElement, depth first.
QList<CControl *> controlsIn(const CControl *pElement);

} // namespace ProjectFiles
