// What a save writes, held fixed: every shipped data file, every seed of the
// fuzz corpus and a set of images of random bytes, each unpacked as a load
// does and packed again as a save does, in each signalling form. The hashes
// of the saved bytes were taken from the packing as it stood before the
// objects' fields were declared in their settings tables; any change to a
// codec, to what a save clears or to an object's defaults shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "files/datafile.h"
#include "image/image.h"
#include "image/misc.h"
#include "objects/objects.h"
#include "shell/reset.h"
#include "signalling/signal.h"
#include "signalling/tone.h"

namespace {

std::uint64_t fnv1a(const unsigned char* p, std::size_t n) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

struct Input {
  std::string name;
  std::vector<unsigned char> bytes;
};

std::vector<unsigned char> file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Input> inputs() {
  std::vector<Input> all;
  for (const char* name : {"DEFAULTV.K52", "defaultu.k52"})
    all.push_back({name, file_bytes(std::filesystem::path(TQ58_BUILD_DATADIR) / name)});
  std::vector<std::filesystem::path> seeds;
  // The seeds of the fuzzers that feed images and keys (the YAML reader's
  // seeds are texts that hold no image).
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(TQ58_FUZZ_SEEDS) / "input"))
    if (e.is_regular_file()) seeds.push_back(e.path());
  std::sort(seeds.begin(), seeds.end());
  for (const auto& p : seeds) all.push_back({"seed " + p.filename().string(), file_bytes(p)});
  all.push_back({"zeros", std::vector<unsigned char>(DATA_FILE_SIZE, 0)});
  all.push_back({"ones", std::vector<unsigned char>(DATA_FILE_SIZE, 0xFF)});
  std::mt19937 gen(52);
  for (int n = 0; n < 48; ++n) {
    std::vector<unsigned char> b(IMAGE_SIZE);
    for (auto& c : b) c = static_cast<unsigned char>(gen() & 0xFF);
    all.push_back({"random " + std::to_string(n), b});
  }
  return all;
}

// Load as the programs do, save, and hash the data file that gives.
std::uint64_t saved_hash(const Input& in, int subcpu, int tone_format) {
  reset_program_state();
  unsigned char image[IMAGE_SIZE] = {};
  std::memcpy(image, in.bytes.data(), std::min<std::size_t>(in.bytes.size(), IMAGE_SIZE));
  if (subcpu == 0) image[0x11] |= 0x01;
  if (subcpu == 1 || subcpu == 2) {
    image[0x11] &= static_cast<unsigned char>(~0x01);
    image[0x10] = static_cast<unsigned char>((image[0x10] & 0xF0) | (subcpu == 1 ? 0x01 : 0x05));
  }
  std::memcpy(eeprom_data, image, IMAGE_SIZE);
  if (in.bytes.size() >= static_cast<std::size_t>(DATA_FILE_SIZE))
    misc.split = split_from_bytes(in.bytes.data() + IMAGE_SIZE);
  extract(eeprom_data);
  signal_params.tone_format = static_cast<std::int16_t>(tone_format);
  format(eeprom_data);
  unsigned char file[DATA_FILE_SIZE];
  pack_data_file(eeprom_data, misc.split, file);
  return fnv1a(file, sizeof file);
}

struct Variant {
  int subcpu;  // -1: as the image has it
  int tone_format;
};
constexpr Variant variants[] = {
    {-1, TONE_STANDARD}, {0, TONE_STANDARD}, {1, TONE_STANDARD}, {1, TONE_USER_DEFINED}, {2, TONE_STANDARD}};

#include "image_save_bytes_expected.inc"

TEST(ImageSave, WritesTheBytesItAlwaysWrote) {
  const std::vector<Input> all = inputs();
  const bool record = std::getenv("TQ58_RECORD_SAVES") != nullptr;
  std::size_t k = 0;
  for (const Input& in : all) {
    for (const Variant& v : variants) {
      const std::uint64_t h = saved_hash(in, v.subcpu, v.tone_format);
      if (record) {
        std::printf("    0x%016llxull,  // %s, sub cpu %d, tones %d\n", static_cast<unsigned long long>(h),
                    in.name.c_str(), v.subcpu, v.tone_format);
      } else {
        ASSERT_LT(k, std::size(expected_saves)) << "an input more than were recorded: " << in.name;
        EXPECT_EQ(h, expected_saves[k]) << in.name << ", sub cpu " << v.subcpu << ", tones " << v.tone_format;
      }
      ++k;
    }
  }
  if (!record) {
    EXPECT_EQ(k, std::size(expected_saves)) << "inputs went missing";
  }
}

}  // namespace
