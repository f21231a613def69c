/*
 * Signs, packs, checks and unpacks zip packages and moves the installed content from one version
 * to the next. An update runs from beginStaging, which copies the version in use, through
 * unpackArchive, which lays the package over that copy, to commit, which renames the folder and
 * swaps the pointer file last. A run cut short before the swap leaves the old version in use, and
 * sweep clears what it left. unpackArchive looks at no signature, so its caller has to verify
 * first. An empty string means success from unpackArchive and commit, but failure from
 * beginStaging.
 */
#include "platform/native/PackageArchive.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/base/Log.h"

namespace platform {

namespace fs = std::filesystem;

// Null unless someone sets it. It is told the name of each step, among them the points just before
// the renames in commit, where an interruption matters most.
void (*InstalledContent::stepHook)(const char* step) = nullptr;

namespace {

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
// Discarding closes without writing, which fits an archive opened for reading. makeArchive has to
// call zip_close itself, or no bytes would come out.
struct ZipClose {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// Null for text that holds no key of the asked kind and for keys of another type: an RSA key
// parses but is turned away, so callers may count on Ed25519. The BIO reads straight from `pem`
// without copying it.
std::unique_ptr<EVP_PKEY, KeyFree> readKey(const std::string& pem, bool isPrivate) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return nullptr;
    }
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    if (key && EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return std::unique_ptr<EVP_PKEY, KeyFree>(key);
}

void step(const char* name) {
    if (InstalledContent::stepHook) {
        InstalledContent::stepHook(name);
    }
}

// A rename is recorded in the folder, not in the file, so the folder itself must be synced for the
// new name to survive a power cut.
bool syncPath(const std::string& path, bool directory) {
    const int fd = ::open(path.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Replaces what the file held. O_NOFOLLOW makes the open fail when the last part of the path is a
// link, so nothing is written through it. Success requires the sync and the close to succeed too.
bool writeFileSynced(const std::string& path, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    // write may take fewer bytes than offered: of 100 bytes with 60 taken, the next round starts
    // at offset 60 with 40 left.
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

// The private key comes first in the pair and the public key second, both as PEM text. No cipher
// is passed, so the private text is not encrypted.
std::optional<std::pair<std::string, std::string>> generateEd25519() {
    EVP_PKEY* raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    std::unique_ptr<EVP_PKEY, KeyFree> key(raw);
    std::unique_ptr<BIO, BioFree> priv(BIO_new(BIO_s_mem()));
    std::unique_ptr<BIO, BioFree> pub(BIO_new(BIO_s_mem()));
    if (!key || !priv || !pub ||
        PEM_write_bio_PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
        PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1) {
        return std::nullopt;
    }
    // BIO_get_mem_data only points into the BIO, so the text must be copied before the BIO is
    // freed on return.
    auto text = [](BIO* bio) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        return std::string(data, static_cast<std::size_t>(size));
    };
    return std::pair{text(priv.get()), text(pub.get())};
}

// Builds the zip in memory. One entry that cannot be added fails the whole archive, so the caller
// never gets a partial one.
std::optional<Bytes> makeArchive(const std::vector<ArchiveEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    // Closing the archive gives up its reference to the buffer; this second one keeps the buffer
    // alive so that the bytes can be read back below.
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(target);
        return std::nullopt;
    }
    bool ok = true;
    for (const ArchiveEntry& entry : entries) {
        zip_int64_t index = -1;
        if (!entry.name.empty() && entry.name.back() == '/') {
            index = zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The final 0 leaves the memory with the caller. libzip reads it as late as zip_close,
            // so the entries must not change before then.
            zip_source_t* data = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
            // With ZIP_FL_OVERWRITE a repeated file name replaces the earlier entry instead of
            // failing.
            index =
                data ? zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
            // The archive owns a source only once it has been added, so after a failed add it is
            // freed here.
            if (index < 0 && data) {
                zip_source_free(data);
            }
        }
        if (index < 0) {
            ok = false;
            break;
        }
        // The mode belongs in the upper 16 bits: 0100644 is 0x81A4 and is stored as 0x81A40000.
        // unpackArchive shifts it back down. With 0 the attributes stay as libzip sets them.
        if (entry.unixMode != 0) {
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(entry.unixMode) << 16);
        }
    }
    // zip_close frees the archive only when it succeeds, so a failed close needs the discard just
    // as a failed entry does.
    if (!ok || zip_close(zip) != 0) {
        zip_discard(zip);
        zip_source_free(target);
        return std::nullopt;
    }
    Bytes out;
    if (zip_source_open(target) == 0) {
        zip_source_seek(target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(target);
        zip_source_seek(target, 0, SEEK_SET);
        out.resize(static_cast<std::size_t>(size > 0 ? size : 0));
        // A short read empties the result, which then comes back as nullopt.
        if (!out.empty() &&
            zip_source_read(target, out.data(), out.size()) != static_cast<zip_int64_t>(out.size())) {
            out.clear();
        }
        zip_source_close(target);
    }
    zip_source_free(target);
    return out.empty() ? std::nullopt : std::optional<Bytes>(std::move(out));
}

// An Ed25519 signature has 64 bytes. No digest is named because the scheme does its own hashing,
// and for the same reason the data goes in whole, in one call.
bool verifyEd25519(const std::string& publicKeyPem, const Bytes& data, const Bytes& signature) {
    auto key = readKey(publicKeyPem, false);
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || signature.size() != 64) {
        return false;
    }
    return EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

std::optional<Bytes> signEd25519(const std::string& privateKeyPem, const Bytes& data) {
    auto key = readKey(privateKeyPem, true);
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return std::nullopt;
    }
    std::size_t size = 0;
    // With a null buffer this call signs nothing and only reports the size needed; the second call
    // makes the signature.
    if (EVP_DigestSign(ctx.get(), nullptr, &size, data.data(), data.size()) != 1) {
        return std::nullopt;
    }
    Bytes signature(size);
    if (EVP_DigestSign(ctx.get(), signature.data(), &size, data.data(), data.size()) != 1) {
        return std::nullopt;
    }
    signature.resize(size);
    return signature;
}

// Returns why a name is refused, or empty text when it may be unpacked. The shape is judged before
// the allow-lists: "res/../x" begins with an allowed "res/" and would otherwise pass.
std::string entryNameProblem(const std::string& name, const std::vector<std::string>& allowedPrefixes,
                             const std::vector<std::string>& allowedFiles) {
    if (name.empty()) {
        return "an entry without a name";
    }
    if (name.front() == '/') {
        return "an absolute path";
    }
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        return "a backslash or NUL in the name";
    }
    if (name.size() > 1 && name[1] == ':') {
        return "a drive letter";
    }
    std::string body = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    std::stringstream parts(body);
    std::string part;
    // A doubled slash shows up as an empty part: "a//b" splits into "a", "" and "b".
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") {
            return "an empty, \".\" or \"..\" path part";
        }
    }
    for (const std::string& file : allowedFiles) {
        if (name == file) {
            return {};
        }
    }
    for (const std::string& prefix : allowedPrefixes) {
        // The second test lets a folder through when its name lacks the closing slash: "res"
        // passes for the prefix "res/", while "resource/a" does not.
        if (name.starts_with(prefix) || name + "/" == prefix) {
            return {};
        }
    }
    return "a file outside the data folders";
}

// Works in two passes. A refusal in the first leaves `dir` untouched; a failure in the second may
// leave files already written, so `dir` must be a folder that can be thrown away, as the staging
// folder is.
std::string unpackArchive(const Bytes& archive, const std::string& dir, const UnpackRules& rules) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return "the package cannot be read";
    }
    // ZIP_CHECKCONS asks libzip for stricter consistency checks while opening. On success the
    // archive owns the source, so it is freed by hand only on failure. The source borrows the
    // bytes of `archive`.
    std::unique_ptr<zip_t, ZipClose> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(source);
        return "the package is not a whole zip archive";
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > rules.maxEntries) {
        return "the package has too many entries";
    }
    // Every entry is checked before the first byte is written.
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        step("check-entry");
        zip_stat_t st;
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            return "an entry cannot be read";
        }
        const std::string name = st.name;
        if (std::string why = entryNameProblem(name, rules.allowedPrefixes, rules.allowedFiles);
            !why.empty()) {
            return "entry '" + name + "': " + why;
        }
        zip_uint8_t os = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip.get(), static_cast<zip_uint64_t>(i), 0, &os, &attributes) ==
                0 &&
            os == ZIP_OPSYS_UNIX) {
            // Undoes the shift in makeArchive. 0100644 is a plain file and passes; 0120777 is a
            // link and is refused, as is a folder's mode on a name without a closing slash. Mode 0
            // says nothing about the type and passes.
            const mode_t mode = static_cast<mode_t>(attributes >> 16);
            const bool folder = name.back() == '/';
            if (mode != 0 && !(folder ? S_ISDIR(mode) : S_ISREG(mode))) {
                return "entry '" + name + "': not a plain file or folder";
            }
        }
        total += st.size;
        if (total > rules.maxTotalBytes) {
            return "the package unpacks to more than allowed (" + std::to_string(rules.maxTotalBytes >> 20) +
                   " MiB)";
        }
        // Small entries below the floor skip this test. The division drops the remainder: with a
        // limit of 100, 10099 bytes packed into 100 give 100 and pass, 10100 give 101 and fail. A
        // packed size of 0 counts as 1 to avoid dividing by zero.
        if (st.size >= rules.ratioFloorBytes && (st.valid & ZIP_STAT_COMP_SIZE) &&
            st.size / std::max<zip_uint64_t>(st.comp_size, 1) > rules.maxRatio) {
            return "entry '" + name + "': unpacks to more than " + std::to_string(rules.maxRatio) +
                   " times its packed size";
        }
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st);
        const std::string name = st.name;
        const fs::path target = fs::path(dir) / name;
        std::error_code ec;
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            if (ec) {
                return "entry '" + name + "': the folder cannot be made";
            }
            continue;
        }
        // Makes missing folders, so a package need not list a folder ahead of its files.
        fs::create_directories(target.parent_path(), ec);
        // A folder of the content in use may not stand where a file goes, nor a link anywhere.
        if (ec || fs::is_symlink(fs::symlink_status(target.parent_path()))) {
            return "entry '" + name + "': its folder cannot be made";
        }
        zip_file_t* file = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0);
        if (!file) {
            return "entry '" + name + "': cannot be opened";
        }
        Bytes data(static_cast<std::size_t>(st.size));
        const zip_int64_t read = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
        // Nothing may follow the declared size.
        char beyond = 0;
        // This read should meet the end of the entry and give 0. One more byte gives 1 and a read
        // error gives -1; both are refused below.
        const zip_int64_t more = read >= 0 ? zip_fread(file, &beyond, 1) : 0;
        zip_fclose(file);
        if (read < 0 || static_cast<std::uint64_t>(read) != st.size || more != 0) {
            return "entry '" + name + "': truncated or damaged";
        }
        // The copied version may already hold something under this name. Removing it first means a
        // link goes itself, and the file it points to stays as it is.
        fs::remove(target, ec);
        if (!writeFileSynced(target.string(), data.data(), data.size())) {
            return "entry '" + name + "': cannot be written";
        }
        step("write-entry");
    }
    return {};
}

// The first line of the pointer file names the folder in use: "v1.2" gives root_/v1.2. A slash or
// a leading dot is refused so that the name stays directly inside root_, and symlink_status keeps
// a link from passing for a folder. Empty when no usable version is named.
std::string InstalledContent::activeDir() const {
    std::ifstream in(root_ + "/active");
    std::string name;
    if (!std::getline(in, name) || name.empty() || name.find('/') != std::string::npos || name[0] == '.') {
        return {};
    }
    const std::string dir = root_ + "/" + name;
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(dir, ec)) ? dir : std::string();
}

std::string InstalledContent::beginStaging(const std::string& version, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) {
            *error = std::move(why);
        }
        return std::string();
    };
    std::error_code ec;
    fs::create_directories(root_, ec);
    const std::string staging = root_ + "/staging-" + version;
    // An earlier attempt may have left this folder behind. Old files in it would end up in the new
    // version, so it goes first, and creating the folder fails if it is still there.
    fs::remove_all(staging, ec);
    if (!fs::create_directory(staging, ec) || ec) {
        return fail("the staging folder cannot be made");
    }
    const std::string active = activeDir();
    if (!active.empty()) {
        // Starting from a copy lets a package bring just the files that change, while the version
        // in use stays untouched. On a first install there is nothing to copy.
        fs::copy(active, staging, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            return fail("the content in use cannot be copied: " + ec.message());
        }
    }
    step("staged");
    return staging;
}

std::string InstalledContent::commit(const std::string& version) {
    const std::string staging = root_ + "/staging-" + version;
    const std::string name = "v" + version;
    const std::string target = root_ + "/" + name;
    std::error_code ec;
    // Must come before the removal below, which would otherwise delete the content in use.
    if (target == activeDir()) {
        return "that version is the one in use";
    }
    // Clears a folder left by a commit that got this far but never swapped the pointer; a rename
    // cannot replace a folder that has files in it.
    fs::remove_all(target, ec);
    step("before-rename");
    fs::rename(staging, target, ec);
    if (ec) {
        return "the staged version cannot be put in place: " + ec.message();
    }
    // The folder's new name is synced before the pointer is written, because the pointer must not
    // name a folder that could be missing after a power cut.
    syncPath(root_, true);
    step("before-pointer");
    const std::string pointer = root_ + "/active";
    const std::string temp = pointer + ".tmp";
    const std::string text = name + "\n";
    if (!writeFileSynced(temp, text.data(), text.size())) {
        return "the pointer file cannot be written";
    }
    step("before-swap");
    // rename replaces the pointer in one step, so a reader finds either the old name or the new
    // one, never half a line. The old version's folder stays until sweep().
    if (::rename(temp.c_str(), pointer.c_str()) != 0) {
        return "the pointer file cannot be swapped";
    }
    syncPath(root_, true);
    step("after-swap");
    return {};
}

// Not to be called between beginStaging and commit, as it removes staging folders too. When no
// version is in use, every "v" folder goes.
void InstalledContent::sweep() {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) {
        return;
    }
    const std::string active = activeDir();
    for (const fs::directory_entry& entry : fs::directory_iterator(root_, ec)) {
        const std::string name = entry.path().filename().string();
        // The paths are compared as text, both built from root_ and the folder's name, so they
        // must be spelled alike for the version in use to be kept.
        if (entry.path().string() == active || name == "active") {
            continue;
        }
        // Names outside these patterns are left alone, so other files may live in root_.
        if (name.starts_with("staging-") || name.starts_with("v") || name == "active.tmp") {
            fs::remove_all(entry.path(), ec);
        }
    }
}

}  // namespace platform
