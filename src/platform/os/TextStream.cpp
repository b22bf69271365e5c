// The text streams that OpenTextFile and CreateTextFile hand out: the file's text held whole, read or
// written at a place, the file written on Close (a stream ended without Close writes nothing).
#include <algorithm>

#include "platform/os/FileSystem.h"
#include "platform/vb/Error.h"

namespace os {

namespace fs = std::filesystem;

TextStream::TextStream(fs::path file, long mode, std::string contents)
    : file_(std::move(file)), mode_(mode), data_(std::move(contents)) {
    if (mode_ == ForAppending) pos_ = data_.size();
}

// A stream not closed writes nothing: a failure to write its file could be told to no one.
TextStream::~TextStream() = default;

bool TextStream::AtEndOfStream() const { return pos_ >= data_.size(); }
bool TextStream::AtEndOfLine() const { return pos_ >= data_.size() || data_[pos_] == '\r' || data_[pos_] == '\n'; }
long TextStream::Line() const { return line_; }

std::string TextStream::ReadLine() {
    if (closed_ || mode_ != ForReading) vb::Raise(54);
    if (pos_ >= data_.size()) vb::Raise(62);
    std::size_t end = data_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) end = data_.size();
    std::string line = data_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    ++line_;
    return line;
}

std::string TextStream::ReadAll() {
    if (closed_ || mode_ != ForReading) vb::Raise(54);
    std::string rest = data_.substr(pos_);
    pos_ = data_.size();
    return rest;
}

std::string TextStream::Read(long characters) {
    if (closed_ || mode_ != ForReading) vb::Raise(54);
    if (pos_ >= data_.size()) vb::Raise(62);
    std::string part = data_.substr(pos_, static_cast<std::size_t>(std::max(0L, characters)));
    pos_ += part.size();
    return part;
}

void TextStream::SkipLine() { (void)ReadLine(); }

void TextStream::Write(std::string_view text) {
    if (closed_ || mode_ == ForReading) vb::Raise(54);
    data_ += text;
    dirty_ = true;
}

void TextStream::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
    ++line_;
}

void TextStream::WriteBlankLines(long lines) {
    for (long i = 0; i < lines; ++i) WriteLine();
}

void TextStream::Close() {
    if (closed_) return;
    closed_ = true;
    if (mode_ == ForReading || !dirty_) return;
    // written beside, then renamed over: the file is never half-written
    FileWriter writer(file_.string());
    writer.Write(data_);
    writer.Commit();
}

}  // namespace os
