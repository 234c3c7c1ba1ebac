// The resource script Windows builds read (app/vemora.rc, compiled by
// windres) against the resource table of resources.cpp: the same dialog
// template, icon file, version information and manifest, field for field,
// all in US English.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resources.h"

using namespace vemora;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Parses a compiled resource file once into a map keyed by these Windows resource type numbers,
// then decodes each resource and compares it with the program's own tables. Compiled() holds the
// map for the whole run, and Find() hands a test its own copy of one entry. Reader does the
// decoding: its position moves with each read, so fields must be read in their stored order, and
// one failed read leaves Ok() false for good. Sizes are asserted before anything is indexed by
// them.
constexpr int kIcon = 3, kDialog = 5, kGroupIcon = 14, kVersion = 16, kManifest = 24;

// Little-endian reads that fail the test instead of reading past the end.
class Reader {
public:
    explicit Reader(const Bytes& bytes, std::size_t at = 0) : bytes_(&bytes), at_(at) {}
    bool Ok() const { return ok_; }
    std::size_t At() const { return at_; }
    void Seek(std::size_t at) { at_ = at; }
    // Rounds up to a multiple of four counted from the start of the bytes, not from the current
    // entry: 5 becomes 8, and 8 stays 8.
    void Align4() { at_ = (at_ + 3) & ~std::size_t{3}; }
    std::uint32_t U8() { return Take(1); }
    std::uint32_t U16() { return Take(2); }
    std::uint32_t U32() { return Take(4); }
    // A zero-terminated UTF-16 string of ASCII characters.
    std::string Text() {
        std::string text;
        for (std::uint32_t c = U16(); ok_ && c != 0; c = U16()) text += static_cast<char>(c);
        return text;
    }
    // An ordinal (0xFFFF, number) or a name.
    std::string NameOrOrdinal() {
        // Looks ahead first, because in a name this word is already the first character. Ordinal
        // 102 comes back as "#102", an absent name as an empty string.
        if (Peek16() == 0xFFFF) {
            U16();
            return "#" + std::to_string(U16());
        }
        return Text();
    }
    // Copies a range given by absolute position and leaves at_ where it is, so callers must Seek
    // past it themselves.
    Bytes Take(std::size_t at, std::size_t length) {
        // Testing at first keeps size() - at from wrapping round, and no sum is formed that could
        // overflow.
        if (at > bytes_->size() || length > bytes_->size() - at) {
            ok_ = false;
            return {};
        }
        return Bytes(bytes_->begin() + static_cast<std::ptrdiff_t>(at),
                     bytes_->begin() + static_cast<std::ptrdiff_t>(at + length));
    }

private:
    // Puts the position back, but a peek past the end still clears ok_.
    std::uint32_t Peek16() {
        const std::size_t at = at_;
        const std::uint32_t value = U16();
        at_ = at;
        return value;
    }
    // A read that does not fit returns 0 and does not move. Otherwise the lowest byte comes first:
    // the bytes 34 12 give 0x34 | (0x12 << 8) = 0x1234.
    std::uint32_t Take(int size) {
        if (at_ + static_cast<std::size_t>(size) > bytes_->size()) {
            ok_ = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) value |= std::uint32_t{(*bytes_)[at_ + i]} << (8 * i);
        at_ += static_cast<std::size_t>(size);
        return value;
    }

    const Bytes* bytes_;
    std::size_t at_;
    bool ok_ = true;
};

struct Resource {
    std::string name;
    unsigned language;
    Bytes data;
};

// A compiled resource file: entries of header size, data size, type, name,
// and language, each padded to four bytes. Keyed by type.
std::multimap<int, Resource> ReadResourceFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no bytes, so the map stays empty and the tests fail on
    // what they look for.
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::multimap<int, Resource> resources;
    Reader reader(file);
    while (reader.Ok() && reader.At() + 8 <= file.size()) {
        const std::size_t start = reader.At();
        const std::uint32_t dataSize = reader.U32();
        const std::uint32_t headerSize = reader.U32();
        const std::string type = reader.NameOrOrdinal();
        const std::string name = reader.NameOrOrdinal();
        reader.Align4();
        reader.U32();  // data version
        reader.U16();  // memory flags
        const unsigned language = reader.U16();
        // The data starts headerSize after the entry's start, which steps over the header fields
        // not read here.
        Bytes data = reader.Take(start + headerSize, dataSize);
        // Skips entries without data, such as the empty one that opens a resource file, and types
        // given by name, which have no number for std::stoi.
        if (dataSize != 0 && type.starts_with("#"))
            resources.emplace(std::stoi(type.substr(1)), Resource{name, language, std::move(data)});
        // Take() did not move the reader, so the data is stepped over here: an entry at 32 with a
        // 32-byte header and 5 bytes of data ends at 69, and the next starts at 72.
        reader.Seek(start + headerSize + dataSize);
        reader.Align4();
    }
    return resources;
}

const std::multimap<int, Resource>& Compiled() {
    static const auto resources = ReadResourceFile(VEMORA_COMPILED_RESOURCES);
    return resources;
}

// Names are in the form NameOrOrdinal() gives, so number 1 is looked up as "#1". The first match
// is returned, whatever its language.
std::optional<Resource> Find(int type, const std::string& name) {
    const auto [first, last] = Compiled().equal_range(type);
    for (auto it = first; it != last; ++it)
        if (it->second.name == name) return it->second;
    return std::nullopt;
}

TEST(ResourceScript, HoldsTheProgramsResourcesAllInUsEnglish) {
    std::vector<std::pair<int, std::string>> found;
    for (const auto& [type, resource] : Compiled()) {
        found.emplace_back(type, resource.name);
        EXPECT_EQ(resource.language, LANG_ENGLISH_US) << "type " << type << " " << resource.name;
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {kIcon, "#1"},    {kIcon, "#2"},       {kIcon, "#3"}, {kIcon, "#4"},      {kIcon, "#5"},
        {kIcon, "#6"},    {kIcon, "#7"},       {kIcon, "#8"}, {kIcon, "#9"},      {kDialog, "#102"},
        {kGroupIcon, "#128"}, {kVersion, "#1"}, {kManifest, "#1"}};
    // A multimap iterates by ascending type and keeps equal types in the order they were added, so
    // this also checks that the icons come in the order 1 to 9 and that no further numbered
    // resource was read.
    EXPECT_EQ(found, expected);
}

TEST(ResourceScript, DialogTemplateIsTheProgramsFieldForField) {
    const std::optional<Resource> dialog = Find(kDialog, "#" + std::to_string(IDD_SHOWCASE_DIALOG));
    ASSERT_TRUE(dialog.has_value());
    const DialogTemplate& want = kShowcaseDialogTemplate;
    Reader r(dialog->data);
    EXPECT_EQ(r.U16(), want.dlgVer);
    EXPECT_EQ(r.U16(), want.signature);
    EXPECT_EQ(r.U32(), want.helpID);
    EXPECT_EQ(r.U32(), want.exStyle);
    EXPECT_EQ(r.U32(), want.style);
    EXPECT_EQ(r.U16(), want.cDlgItems);
    // The stored words are read as unsigned; the cast brings back the sign, so 0xFFFF compares as
    // -1.
    EXPECT_EQ(static_cast<short>(r.U16()), want.x);
    EXPECT_EQ(static_cast<short>(r.U16()), want.y);
    EXPECT_EQ(static_cast<short>(r.U16()), want.cx);
    EXPECT_EQ(static_cast<short>(r.U16()), want.cy);
    EXPECT_EQ(r.NameOrOrdinal(), "") << "menu";
    EXPECT_EQ(r.NameOrOrdinal(), "") << "window class";
    EXPECT_EQ(r.Text(), want.title);
    EXPECT_EQ(r.U16(), want.pointsize);
    EXPECT_EQ(r.U16(), want.weight);
    EXPECT_EQ(r.U8(), want.italic);
    EXPECT_EQ(r.U8(), want.charset);
    EXPECT_EQ(r.Text(), want.typeface);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.At(), dialog->data.size()) << "nothing after the typeface: no controls";
}

// The group's directory repeats the icon file's, with image numbers in place
// of file offsets; each image is the file's bytes for it.
TEST(ResourceScript, IconGroupIsTheIconFile) {
    const Bytes ico(VemoraIconFile().begin(), VemoraIconFile().end());
    const std::optional<Resource> group = Find(kGroupIcon, "#" + std::to_string(IDI_APP_ICON));
    ASSERT_TRUE(group.has_value());
    // Two readers walk the directories side by side. A group entry has 14 bytes and a file entry
    // 16, since the last field is a two-byte number in one and a four-byte offset in the other.
    Reader file(ico), r(group->data);
    EXPECT_EQ(r.U16(), file.U16());  // reserved
    EXPECT_EQ(r.U16(), file.U16());  // type: icon
    const std::uint32_t count = file.U16();
    ASSERT_EQ(r.U16(), count);
    for (std::uint32_t i = 0; i < count; ++i) {
        SCOPED_TRACE("image " + std::to_string(i + 1));
        for (int field = 0; field < 4; ++field) EXPECT_EQ(r.U8(), file.U8());  // size, colours
        EXPECT_EQ(r.U16(), file.U16());  // planes
        EXPECT_EQ(r.U16(), file.U16());  // bits per pixel
        const std::uint32_t size = file.U32();
        const std::uint32_t offset = file.U32();
        EXPECT_EQ(r.U32(), size);
        const std::uint32_t number = r.U16();
        EXPECT_EQ(number, i + 1);
        const std::optional<Resource> image = Find(kIcon, "#" + std::to_string(number));
        ASSERT_TRUE(image.has_value());
        // Taking the image by position leaves the file reader at its place in the directory, ready
        // for the next entry.
        EXPECT_EQ(image->data, file.Take(offset, size));
    }
    EXPECT_TRUE(r.Ok() && file.Ok());
}

// One node of the version information: length, value length, type, key,
// value, children, each part aligned to four bytes.
struct VersionNode {
    std::string key;
    Bytes value;
    std::vector<VersionNode> children;
};

// Calls itself for each child. On return the reader stands at the node's end as its length gives
// it, without padding, so the caller aligns before the next node.
VersionNode ReadVersionNode(Reader& r, const Bytes& data) {
    const std::size_t start = r.At();
    const std::uint32_t length = r.U16();
    const std::uint32_t valueLength = r.U16();
    const std::uint32_t type = r.U16();  // 1: text, counted in characters
    VersionNode node;
    node.key = r.Text();
    // For the root, 6 bytes of lengths and type and 32 bytes of key end at 38, so the value starts
    // at 40.
    r.Align4();
    // A length of 6 means 12 bytes for a text value but 6 for a binary one.
    const std::size_t valueBytes = type == 1 ? valueLength * 2 : valueLength;
    node.value = r.Take(r.At(), valueBytes);
    r.Seek(r.At() + valueBytes);
    r.Align4();
    while (r.Ok() && r.At() < start + length && r.At() < data.size()) {
        node.children.push_back(ReadVersionNode(r, data));
        r.Align4();
    }
    r.Seek(start + length);
    return node;
}

// Stops at the first zero character, so it does not matter whether the stored value length counts
// the terminator.
std::string TextValue(const Bytes& value) {
    std::string text;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        const unsigned c = value[i] | (value[i + 1] << 8);
        if (c == 0) break;
        text += static_cast<char>(c);
    }
    return text;
}

TEST(ResourceScript, VersionInformationIsTheProgramsFieldForField) {
    const std::optional<Resource> version = Find(kVersion, "#1");
    ASSERT_TRUE(version.has_value());
    const VersionInfo& want = VemoraVersionInfo();
    Reader r(version->data);
    const VersionNode root = ReadVersionNode(r, version->data);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(root.key, "VS_VERSION_INFO");

    // Thirteen fields of four bytes; the reads below take them all, in order.
    ASSERT_EQ(root.value.size(), 52u);
    Reader fixed(root.value);
    EXPECT_EQ(fixed.U32(), 0xFEEF04BDu);  // signature
    fixed.U32();                          // structure version
    const std::uint32_t fileMs = fixed.U32(), fileLs = fixed.U32();
    const std::uint32_t productMs = fixed.U32(), productLs = fixed.U32();
    EXPECT_EQ(fileMs, (std::uint32_t{want.fileVersion[0]} << 16) | want.fileVersion[1]);
    EXPECT_EQ(fileLs, (std::uint32_t{want.fileVersion[2]} << 16) | want.fileVersion[3]);
    EXPECT_EQ(productMs, (std::uint32_t{want.productVersion[0]} << 16) | want.productVersion[1]);
    EXPECT_EQ(productLs, (std::uint32_t{want.productVersion[2]} << 16) | want.productVersion[3]);
    EXPECT_EQ(fixed.U32(), want.fileFlagsMask);
    EXPECT_EQ(fixed.U32(), want.fileFlags);
    EXPECT_EQ(fixed.U32(), want.fileOS);
    EXPECT_EQ(fixed.U32(), want.fileType);
    EXPECT_EQ(fixed.U32(), want.fileSubtype);
    // The high half is read in a statement of its own because the operands of | have no fixed
    // order, and is 64 bits wide so that the shift by 32 keeps it.
    const std::uint64_t dateMs = fixed.U32();
    EXPECT_EQ((dateMs << 32) | fixed.U32(), want.fileDate);

    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& strings = root.children[0];
    EXPECT_EQ(strings.key, "StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    const VersionNode& block = strings.children[0];
    EXPECT_EQ(block.key, want.stringBlock);
    ASSERT_EQ(block.children.size(), want.strings.size());
    for (std::size_t i = 0; i < want.strings.size(); ++i) {
        EXPECT_EQ(block.children[i].key, want.strings[i].key);
        EXPECT_EQ(TextValue(block.children[i].value), want.strings[i].value) << want.strings[i].key;
    }

    const VersionNode& variables = root.children[1];
    EXPECT_EQ(variables.key, "VarFileInfo");
    ASSERT_EQ(variables.children.size(), 1u);
    EXPECT_EQ(variables.children[0].key, "Translation");
    // The low byte of each number comes first: 0x0409 becomes 09 04.
    const Bytes translation = {static_cast<std::uint8_t>(want.translation[0] & 0xFF),
                               static_cast<std::uint8_t>(want.translation[0] >> 8),
                               static_cast<std::uint8_t>(want.translation[1] & 0xFF),
                               static_cast<std::uint8_t>(want.translation[1] >> 8)};
    EXPECT_EQ(variables.children[0].value, translation);
}

TEST(ResourceScript, ManifestIsTheProgramsOwn) {
    const std::optional<Resource> manifest =
        Find(kManifest, "#" + std::to_string(CREATEPROCESS_MANIFEST_RESOURCE_ID));
    ASSERT_TRUE(manifest.has_value());
    // Compares every byte, so line endings count as well.
    EXPECT_EQ(std::string(manifest->data.begin(), manifest->data.end()), VemoraManifest());
}

}  // namespace
