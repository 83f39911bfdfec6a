#include "ItemLayoutExport.h"

#include <charconv>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FileWriter.h"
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
    std::string text = kPrologue;
    for (const Entry& entry : entries) {
        text += "\n<key>" + escaped(entry.key) + "</key><dict><key>ItemName</key><string>" +
                escaped(entry.name) +
                "</string><key>Item Code</key><string>XYZ</string><key>X</key><real>" +
                fixedReal(entry.x, 2) + "</real><key>Y</key><real>" + fixedReal(entry.y, 2) +
                "</real><key>Scale</key><real>" + fixedReal(entry.scale, 4) +
                "</real><key>Angle</key><real>" + fixedReal(entry.angle, 4) + "</real></dict>";
    }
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
    return target.string();
}

void ItemLayoutExport::write(const std::string& layoutFile, std::string text, Written written) {
    std::string problem;
    const std::string path = targetPath(layoutFile, &problem);
    if (path.empty()) {
        written(false, problem);
        return;
    }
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
