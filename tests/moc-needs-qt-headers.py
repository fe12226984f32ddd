#!/usr/bin/env python3
"""Exits 0 when moc's output for a file may depend on Qt's headers, 1 when it cannot.

Reads the description moc writes with --output-json. Without Qt's headers moc still knows the
types Qt registers by name (QMetaType's built-in types); any other type in a signature or a
property that names one of Qt's (or the standard library's) might be an enum or a complete type
moc learns of there, and an interface might be one of Qt's. The project's own types it finds in
the project's headers either way.
"""
import json
import re
import sys

BUILT_IN = {
    'void', 'bool', 'int', 'uint', 'unsigned', 'unsigned int', 'long', 'ulong', 'unsigned long',
    'short', 'ushort', 'unsigned short', 'char', 'uchar', 'unsigned char', 'signed char',
    'float', 'double', 'qreal', 'qint8', 'quint8', 'qint16', 'quint16', 'qint32', 'quint32',
    'qint64', 'quint64', 'qlonglong', 'qulonglong', 'long long', 'unsigned long long',
    'char16_t', 'char32_t', 'std::nullptr_t',
    'QChar', 'QString', 'QStringList', 'QByteArray', 'QByteArrayList', 'QBitArray', 'QDate',
    'QTime', 'QDateTime', 'QUrl', 'QLocale', 'QRect', 'QRectF', 'QSize', 'QSizeF', 'QLine',
    'QLineF', 'QPoint', 'QPointF', 'QRegularExpression', 'QEasingCurve', 'QUuid', 'QVariant',
    'QVariantMap', 'QVariantList', 'QVariantHash', 'QVariantPair', 'QModelIndex',
    'QPersistentModelIndex', 'QJsonValue', 'QJsonObject', 'QJsonArray', 'QJsonDocument',
    'QCborValue', 'QCborArray', 'QCborMap', 'QCborSimpleType', 'QObject*', 'QMetaType',
    'QFont', 'QPixmap', 'QBrush', 'QColor', 'QPalette', 'QIcon', 'QImage', 'QPolygon',
    'QRegion', 'QBitmap', 'QCursor', 'QKeySequence', 'QPen', 'QTextLength', 'QTextFormat',
    'QTransform', 'QMatrix4x4', 'QVector2D', 'QVector3D', 'QVector4D', 'QQuaternion',
    'QPolygonF', 'QColorSpace', 'QSizePolicy',
}


def bare(name):
    name = re.sub(r'\bconst\b', '', name)
    name = name.replace('&', '').strip()
    name = re.sub(r'\s*\*\s*', '*', name)
    return re.sub(r'\s+', ' ', name)


def known(name):
    """A built-in type, or one that names none of Qt's or the standard library's."""
    if name in BUILT_IN:
        return True
    return not any(re.match(r'Q[A-Z_]|Qt$|std$', word) for word in re.findall(r'[A-Za-z_]\w*', name))


def types(cls):
    for kind in ('signals', 'slots', 'methods', 'constructors'):
        for method in cls.get(kind, []):
            yield method.get('returnType', 'void')
            for argument in method.get('arguments', []):
                yield argument.get('type', '')
    for prop in cls.get('properties', []):
        yield prop.get('type', '')


def main(path):
    try:
        with open(path, encoding='utf-8') as f:
            description = json.load(f)
    except (OSError, ValueError):
        return 0
    for cls in description.get('classes', []):
        if cls.get('interfaces'):
            return 0
        for name in types(cls):
            if not known(bare(name)):
                return 0
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
