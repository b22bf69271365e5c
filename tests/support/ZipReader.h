// Reads a zip archive back for the tests: every entry's name, method, bytes, time and Unix mode, in the
// archive's order, after libzip has checked the archive's consistency and every entry's CRC.
#pragma once

#include <zip.h>

#include <string>
#include <vector>

namespace ziptest {

struct Entry {
    std::string name;
    int method = 0;  // ZIP_CM_STORE, ZIP_CM_DEFLATE
    std::string bytes;
    time_t mtime = 0;
    unsigned mode = 0;  // the Unix mode in the external attributes; 0 when made on another system
};

// The entries; an archive that fails a check gives an empty list and `ok` false.
inline std::vector<Entry> ReadArchive(const std::string& path, bool* ok = nullptr) {
    std::vector<Entry> out;
    if (ok) *ok = false;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return out;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) return zip_discard(archive), std::vector<Entry>{};
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file) return zip_discard(archive), std::vector<Entry>{};
        Entry entry{st.name, st.comp_method, std::string(st.size, '\0'), st.mtime};
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            entry.mode = attributes >> 16;
        const zip_int64_t read = zip_fread(file, entry.bytes.data(), st.size);
        char extra;
        // Reading past the end makes libzip compare the CRC.
        const bool whole = read == static_cast<zip_int64_t>(st.size) && zip_fread(file, &extra, 1) == 0;
        zip_fclose(file);
        if (!whole) return zip_discard(archive), std::vector<Entry>{};
        out.push_back(std::move(entry));
    }
    zip_discard(archive);
    if (ok) *ok = true;
    return out;
}

inline std::vector<std::string> Names(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

}  // namespace ziptest
