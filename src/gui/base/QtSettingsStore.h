/*
 * Offers integer and string settings by name and keeps the QSettings object they are stored in.
 */
#pragma once
// The settings store on QSettings("Corvanth", "Mirelo"), one group.
#include <QSettings>

#include "engine/app/Settings.h"

class QtSettingsStore final : public mirelo::ISettingsStore {
public:
    explicit QtSettingsStore(const QString& group = QStringLiteral("Settings"));
    std::optional<long long> ReadInt(const std::string& name) const override;
    std::optional<std::string> ReadString(const std::string& name) const override;
    void WriteInt(const std::string& name, long long value) override;
    void WriteString(const std::string& name, const std::string& value) override;
    // Bypasses group_: a key used here needs its group written out by the caller.
    QSettings& Raw() { return settings_; }
    // Writes pending changes out at once instead of leaving the moment to QSettings.
    void Sync() { settings_.sync(); }

private:
    mutable QSettings settings_;
    QString group_;
};
