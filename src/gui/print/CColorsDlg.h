#pragma once
// The Colors dialog: the six print colours in a working copy, each changed
// through the colour chooser, "Default" for the defaults; only OK hands them back.
#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

#include "engine/print/ColorsDialogState.h"

class QPushButton;
class ColorSample;

class CColorsDlg : public QDialog {
    Q_OBJECT
public:
    // The chooser opens at `initial` and gives the confirmed colour, or nothing.
    using Chooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;

    explicit CColorsDlg(const mirelo::PrintColors& current, QWidget* parent = nullptr);

    // The system's colour chooser unless a test puts another one in.
    void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    // The working copy (what OK confirms).
    mirelo::PrintColors Colors() const { return state_.Accept(); }

    QPushButton* colorButton(mirelo::PrintColorSlot slot) const;
    QPushButton* defaultButton() const { return default_; }
    // The sample of a row: its text and background colours as drawn.
    mirelo::SampleColors SampleShown(mirelo::ColorsSampleRow row) const;

private:
    void Choose(mirelo::PrintColorSlot slot);
    void UpdateSamples();

    mirelo::ColorsDialogState state_;
    Chooser chooser_;
    QPushButton* buttons_[6] = {};
    ColorSample* samples_[3] = {};
    QPushButton* default_;
};
