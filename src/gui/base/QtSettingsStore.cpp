/*
 * Reads and writes single settings through QSettings, each under the key "group/name". A missing
 * value comes back as nullopt, which lets the caller tell it from a stored zero or empty text.
 */
#include "gui/base/QtSettingsStore.h"

QtSettingsStore::QtSettingsStore(const QString& group)
    : settings_(QStringLiteral("Corvanth"), QStringLiteral("Mirelo")), group_(group) {}

std::optional<long long> QtSettingsStore::ReadInt(const std::string& name) const {
    QVariant v = settings_.value(group_ + '/' + QString::fromStdString(name));
    if (!v.isValid()) return std::nullopt;
    // A number stored as text converts too: "12" gives 12, while "abc" leaves ok false.
    bool ok = false;
    long long n = v.toLongLong(&ok);
    if (!ok) return std::nullopt;  // not a number: read as missing, so the default applies
    return n;
}

std::optional<std::string> QtSettingsStore::ReadString(const std::string& name) const {
    QVariant v = settings_.value(group_ + '/' + QString::fromStdString(name));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void QtSettingsStore::WriteInt(const std::string& name, long long value) {
    settings_.setValue(group_ + '/' + QString::fromStdString(name), value);
}

void QtSettingsStore::WriteString(const std::string& name, const std::string& value) {
    // Stored as a QString, so the bytes are read as UTF-8 here and turned back into UTF-8 by
    // ReadString.
    settings_.setValue(group_ + '/' + QString::fromStdString(name), QString::fromStdString(value));
}
