#pragma once
// Files: asset search paths, the writable folder, whole-file reads and atomic
// writes, property lists (XML) and the record of files written.
//
// Names from game code stay inside the folders they are meant for: a relative
// name is joined onto a search path or the writable folder and may not contain
// ".."; an absolute name is accepted only when it lies inside one of those
// folders. Anything else is refused with a warning. Nothing here throws.

#include <cstdint>
#include <functional>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/Value.h"

#include "engine/base/RecordWindow.h"

namespace zv {

class FileUtils {
public:
    struct WrittenFile {
        double t = 0;
        std::string name;  // relative to the writable folder when inside it
    };

    static FileUtils* getInstance();
    // Forgets the shared instance (search paths, writable folder, records).
    static void destroyInstance();

    FileUtils();

    // Asset folders, searched in order.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Changes whenever a name could resolve differently (search paths, writable
    // folder, a new instance): callers that remember resolved names compare it.
    static uint64_t getResolutionVersion();

    // The first search path holding a file of that name; an absolute name inside a
    // search path or the writable folder as it is; else empty.
    std::string fullPathForFilename(const std::string& name) const;

    // The writable folder, always ending in '/'; created when first asked for.
    // Unset, it is $XDG_DATA_HOME/<app folder>, else ~/.local/share/<app folder>,
    // where the app folder's name is the application's (setAppFolderName).
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;
    static std::string defaultWritablePath();
    // A path as messages show it: inside the user's home folder it starts with
    // "~", so a log or a message passed on names no one's home folder.
    static std::string shownPath(const std::string& path);
    // A path as a record or a dump passed on writes it: inside the writable
    // folder "<data>/NAME", else as shownPath does.
    std::string sharedPath(const std::string& path) const;
    // The folder name the default writable folder is made of; the engine names
    // no application, so the host gives it.
    static void setAppFolderName(const std::string& name);
    static const std::string& appFolderName();
    // Where a file of that name is written: relative names in the writable folder,
    // absolute paths inside it as they are; empty (with a warning) otherwise.
    std::string writablePathFor(const std::string& name) const;

    // True for a file found through fullPathForFilename or in the writable folder.
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;
    // Removes a file of the writable folder.
    bool removeFile(const std::string& name) const;

    // The whole file; empty when missing or unreadable. Names resolve through
    // fullPathForFilename, then the writable folder.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Writes through a temporary file renamed over the target, so a reader sees the
    // old file or the new one, never half of one. Records the file as written.
    bool writeStringToFile(const std::string& data, const std::string& name);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& name);

    // Property lists: dict, array, string, integer, real, true, false; <date> and
    // <data> read as strings. A malformed file gives an empty result and a warning.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& name);
    bool writeValueVectorToFile(const ValueVector& vector, const std::string& name);
    static ValueMap getValueMapFromString(const std::string& xml);
    static ValueVector getValueVectorFromString(const std::string& xml);
    static std::string getStringFromValueMap(const ValueMap& map);
    static std::string getStringFromValueVector(const ValueVector& vector);

    // The files written in the writable folder, in order (the dump's "files").
    // The most recent of them (a window of RecordWindow::kSize) and how many older ones were let go.
    const std::deque<WrittenFile>& getWrittenFiles() const { return written_.records(); }
    unsigned long long droppedWrittenFiles() const { return written_.dropped(); }
    // For writers outside this class, such as the screen capture.
    void recordWrittenFile(const std::string& name);
    void clearWrittenFiles() { written_.clear(); }
    // Where record times come from; the host installs its clock. Default 0.
    void setTimeSource(std::function<double()> now) { now_ = std::move(now); }

    // Asset names asked for and not found, each once, in order (the dump's "missing").
    void recordMissingAsset(const std::string& name);
    const std::vector<std::string>& getMissingAssets() const { return missing_; }
    void clearMissingAssets() { missing_.clear(); }

private:
    std::string readablePathFor(const std::string& name) const;
    bool writeBytes(const char* data, size_t size, const std::string& name);

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    RecordWindow<WrittenFile> written_;
    std::vector<std::string> missing_;
    std::function<double()> now_;
};

}  // namespace zv
