#pragma once
// Turns the engine's bytes into screen text and edited text back into bytes, in
// the encoding the user chose: UTF-8 (the default) or Windows-1252.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class TextCodec {
public:
    enum class Encoding { Utf8, Windows1252 };

    explicit TextCodec(Encoding e = Encoding::Utf8) : encoding_(e) {}
    // "UTF-8" or "Windows-1252" (any other name gives UTF-8).
    static TextCodec FromName(const QString& name);

    Encoding encoding() const { return encoding_; }
    QString Decode(std::string_view bytes) const;
    std::string Encode(const QString& text) const;
    // `text` as bytes, but `original` itself when `text` is what it shows: an edit
    // box confirmed unchanged keeps bytes the encoding cannot show.
    // Text edited in part keeps the bytes of the parts left as they were.
    std::string EncodeEdited(const QString& text, std::string_view original) const;
    // `bytes` as text, with the byte offset where each character starts (and the
    // end offset last): a byte that is no character shows as U+FFFD of its own.
    QString DecodeMapped(std::string_view bytes, std::vector<size_t>& starts) const;
    // The characters Encode wrote as '?' since the last call, the code page having
    // none for them: the frame tells the user after the edit that typed them.
    static long long TakeUnwritable();
    // At most `maxBytes` bytes of `bytes`, never ending inside a UTF-8 sequence.
    std::string_view Cut(std::string_view bytes, size_t maxBytes) const;

private:
    Encoding encoding_;
};
