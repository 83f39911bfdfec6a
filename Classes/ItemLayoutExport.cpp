#include "ItemLayoutExport.h"

#include <charconv>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/XmlText.h"
#include "Item.h"

namespace {

namespace fs = std::filesystem;

const char* const kPrologue =
    "<?xml version = \"1.0\" encoding = \"UTF-8\" ?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version = \"1.0\">\n<dict>\n<key>objects</key>\n<dict>";

const char* const kClosing = "\n</dict></dict></plist>";

std::string escaped(const std::string& text) {
    std::string out;
    engine::XmlText::appendEscaped(text, out);
    return out;
}

// `value` with exactly `decimals` digits after a point, whatever locale is in force.
std::string fixedReal(double value, int decimals) {
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// True when `path` is `root` or lies below it.
bool isInside(const fs::path& path, const fs::path& root) {
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

ItemLayoutExport::Entry ItemLayoutExport::entryFor(const Item& item) {
    return Entry{item.frameName,   item.itemName,  item.positionX(),
                 item.positionY(), item.itemScale, item.itemAngle};
}

std::string ItemLayoutExport::documentText(const std::vector<Entry>& entries) {
    return *documentText(entries, {}, nullptr);
}

std::optional<std::string> ItemLayoutExport::documentText(
    const std::vector<Entry>& entries,
    const std::vector<LevelLayoutReport::UnreadEntry>& unreadEntries, std::string* problem) {
    std::string text = kPrologue;
    size_t written = 0;
    auto unread = unreadEntries.begin();
    // The unread entries whose place has come, or all that are left.
    const auto writeUnread = [&](bool all) {
        for (; unread != unreadEntries.end() && (all || unread->index <= written); ++unread) {
            std::string error;
            const std::optional<std::string> element =
                engine::PlistWriter::writeElement(unread->value, &error);
            if (!element) {
                if (problem) {
                    *problem = "the unread entry \"" + unread->key + "\" cannot be written back (" +
                               error + ")";
                }
                return false;
            }
            text += "\n<key>" + escaped(unread->key) + "</key>";
            text.append(*element, 0, element->size() - 1);  // without its last line feed
            ++written;
        }
        return true;
    };
    for (const Entry& entry : entries) {
        if (!writeUnread(false))
            return std::nullopt;
        ++written;
        text += "\n<key>" + escaped(entry.key) + "</key><dict><key>ItemName</key><string>" +
                escaped(entry.name) +
                "</string><key>Item Code</key><string>XYZ</string><key>X</key><real>" +
                fixedReal(entry.x, 2) + "</real><key>Y</key><real>" + fixedReal(entry.y, 2) +
                "</real><key>Scale</key><real>" + fixedReal(entry.scale, 4) +
                "</real><key>Angle</key><real>" + fixedReal(entry.angle, 4) + "</real></dict>";
    }
    if (!writeUnread(true))
        return std::nullopt;
    text += kClosing;
    return text;
}

std::string ItemLayoutExport::logLine(const Entry& entry) {
    return "<key>" + entry.key + "</key><dict><key>ItemName</key><string>" + entry.name +
           "</string><key>Item Code</key><string>XYZ</string><key>X</key><real> " +
           fixedReal(entry.x, 6) + "</real><key>Y</key><real>" + fixedReal(entry.y, 6) +
           "</real><key>Scale</key><real>" + fixedReal(entry.scale, 6) + "</real></dict>";
}

std::string ItemLayoutExport::targetPath(const std::string& layoutFile, std::string* problem) {
    std::string unused;
    if (!problem)
        problem = &unused;
    const auto refuse = [&](const char* reason) {
        *problem = std::string("refused: ") + reason;
        return std::string();
    };
    if (layoutFile.empty())
        return refuse("it is empty");
    if (layoutFile.find('\0') != std::string::npos)
        return refuse("it holds a NUL byte");
    const fs::path name(layoutFile);
    if (name.is_absolute())
        return refuse("it is an absolute path, and layouts stay in the resource folder");
    const fs::path root(engine::FileUtils::instance().resourceRoot());
    const fs::path target = (root / name).lexically_normal();
    if (!isInside(target, root))
        return refuse("it leads out of the resource folder");
    if (target == root || !target.has_filename())
        return refuse("it names a folder, not a file");
    // A linked folder on the way must not lead elsewhere either.
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(target.parent_path(), error);
    if (error || !isInside(folder, root)) {
        return refuse("its folder lies outside the resource folder");
    }
    // Nor the file itself: a link is followed, as long as it stays in the folder.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path linked = fs::weakly_canonical(target, error);
        if (error || !isInside(linked, root))
            return refuse("it is a symbolic link that leads out of the resource folder");
        return linked.string();
    }
    return target.string();
}

void ItemLayoutExport::write(const std::string& layoutFile, std::string text, Written written) {
    std::string problem;
    const std::string path = targetPath(layoutFile, &problem);
    if (path.empty()) {
        written(false, problem);
        return;
    }
    writeToPath(path, std::move(text), std::move(written));
}

void ItemLayoutExport::keepAsideAndWrite(const std::string& layoutFile, std::string text,
                                         Written written) {
    std::string problem;
    const std::string path = targetPath(layoutFile, &problem);
    if (path.empty()) {
        written(false, problem);
        return;
    }
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) {
        writeToPath(path, std::move(text), std::move(written));
        return;
    }
    std::optional<std::string> old =
        engine::FileUtils::readFileAtPath(path, engine::FileUtils::kMaxFileBytes, &problem);
    if (!old) {
        written(false, path + ": cannot be kept aside (" + problem + ")");
        return;
    }
    std::string aside = path + ".unreadable";
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)); ++n)
        aside = path + ".unreadable-" + std::to_string(n);
    engine::FileWriter::instance().write(
        aside, std::move(*old),
        [path, aside, text = std::move(text),
         written = std::move(written)](const engine::FileWriter::Result& result) mutable {
            if (!result.ok) {
                written(false, "cannot keep the unreadable layout aside: " + result.error);
                return;
            }
            engine::Log::write("LevelEditor: kept the unreadable layout " + path + " as " + aside);
            writeToPath(path, std::move(text), std::move(written));
        });
}

void ItemLayoutExport::writeToPath(const std::string& path, std::string text, Written written) {
    // A save killed before its rename left its temporary file beside the layout; the layout
    // itself is whole.
    if (const size_t removed = engine::FileUtils::removeLeftoverTemporaries(path)) {
        engine::Log::write("LevelEditor: removed " + std::to_string(removed) +
                           " temporary file(s) an interrupted save left beside " + path);
    }
    engine::FileWriter::instance().write(
        path, std::move(text),
        [written = std::move(written)](const engine::FileWriter::Result& result) {
            written(result.ok, result.error);
        });
}
