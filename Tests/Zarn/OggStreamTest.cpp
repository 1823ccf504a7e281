/*
 * Tests Ogg Vorbis decoding along two routes: one call that turns a file's bytes into a complete
 * sample buffer, and an opened stream whose decoders read piece by piece. Most tests encode a
 * generated signal into a folder of their own, decode it, and compare the result with the source,
 * a reference decoder or the other route. The later tests build or damage files byte by byte:
 * undecodable content must give null and a logged warning, while misuse and missing files are
 * fatal. Log lines are collected through a global sink, which has to be removed again after use.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Zarn/AudioTestSupport.h"

#include "Platform/System/Log.h"
#include "Tools/Audio/OggVorbisWriter.h"
#include "ZarN/ZAudioFile.h"
#include "ZarN/oggdec/ZOggDecode.h"
#include "ZarN/oggdec/ZOggStream.h"
#include "ZarN/oggdec/ZRateConverter.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <tuple>

namespace {

class OggStream : public ::testing::Test {
protected:
  // The folder carries the test's name, so tests that use the same file name do not overwrite each
  // other's files.
  void SetUp() override { dir = MakeTestDir(std::string("Ogg_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()); }

  ScopedDiskVolume disk;

  // Samples are interleaved when there is more than one channel. The check is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  std::string Encode(const std::string& name, const std::vector<int16_t>& samples, int channels = 1, int rate = 44100)
  {
    const std::string path = dir + "/" + name + ".ogg";
    EXPECT_TRUE(Tools::WriteOggVorbis(path, samples, channels, rate));
    return path;
  }
  static std::vector<uint8_t> Bytes(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The decoder hands over a buffer that the caller must release with free, and its size is in
  // bytes, so two bytes make one sample. A refused decode gives null and a size of 0, which ends
  // up here as an empty vector.
  static std::vector<int16_t> Whole(const std::string& path, bool looped, int* rate = nullptr)
  {
    const auto bytes = Bytes(path);
    int byteCount = 0;
    int sampleRate = 0;
    int16_t* samples = Zarn::DecodeOggWhole(bytes.data(), int(bytes.size()), byteCount, sampleRate, looped, path.c_str());
    std::vector<int16_t> out(samples, samples + byteCount / 2);
    std::free(samples);
    if (rate)
      *rate = sampleRate;
    return out;
  }
  // The buffer has 100 spare entries beyond the request. The result shrinks to what was really
  // read, so a vector shorter than count means the stream ended.
  static std::vector<int16_t> ReadAll(Zarn::COggDecoder* decoder, int count)
  {
    std::vector<int16_t> out(size_t(count) + 100);
    out.resize(size_t(decoder->Read(out.data(), count)));
    return out;
  }

  std::string dir;
};

// The size check comes first because the loop indexes b by a's length. A failed ASSERT leaves only
// this helper, not the test that called it.
void ExpectClose(const std::vector<int16_t>& a, const std::vector<int16_t>& b, int tolerance)
{
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    ASSERT_NEAR(a[i], b[i], tolerance) << "sample " << i;
}

TEST_F(OggStream, WholeDecodeKeepsTheLengthRateAndShape)
{
  const auto tone = SineTone(3000, 441, 12000, 22050);
  int rate = 0;
  const auto decoded = Whole(Encode("tone", tone, 1, 22050), false, &rate);
  EXPECT_EQ(rate, 22050);
  ASSERT_EQ(decoded.size(), tone.size());
  // The bound applies to the average absolute difference, so single samples may stray further than
  // 200.
  double error = 0;
  for (size_t i = 0; i < tone.size(); ++i)
    error += std::abs(decoded[i] - tone[i]);
  EXPECT_LT(error / double(tone.size()), 200.0) << "a lossy codec, but the same tone";
}

// Every link of a chain plays, its first channel, one after the other. A
// chain whose links share one rate plays at that rate; links of different
// rates are each brought to the output's rate.
TEST_F(OggStream, EveryLinkOfAChainPlaysAtOneRate)
{
  // Each link gives its samples, channels and rate. In "rates", 75000 samples at 22050 have 74999
  // gaps, which double to 149998 steps plus the first sample, 149999; with the first link's 100000
  // that makes 249999. In "down", 48000 samples at 48000 become 44100, and 30000 more make 74100.
  const struct {
    const char* name;
    std::vector<SOggLink> links;
    int rate;
    size_t samples;
  } cases[] = {
      {"alike", {{100000, 1, 22050}, {150000, 1, 22050}}, 22050, 250000},
      {"channels", {{100000, 1, 44100}, {150000, 2, 44100}}, 44100, 250000},
      {"rates", {{100000, 1, 44100}, {75000, 2, 22050}}, 44100, 249999},
      {"down", {{48000, 1, 48000}, {30000, 1, 44100}}, 44100, 74100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name + ".ogg";
    WriteOggChain(path, c.links);
    // The reference comes from a separate decode at the expected rate, and both routes must match
    // it exactly, sample for sample.
    const std::vector<int16_t> reference = ReferenceOggDecode(path, c.rate);
    ASSERT_EQ(reference.size(), c.samples);

    int rate = 0;
    EXPECT_EQ(Whole(path, false, &rate), reference);
    EXPECT_EQ(rate, c.rate);

    Zarn::COggStream* stream = Zarn::COggStream::Open(path.c_str());
    EXPECT_EQ(stream->GetSampleRate(), c.rate);
    Zarn::COggDecoder* decoder = stream->CreateDecoder();
    // Asks for ten samples too many, so the comparison also fails if the decoder runs past the
    // last link.
    EXPECT_EQ(ReadAll(decoder, int(c.samples) + 10), reference);
    decoder->Rewind();
    EXPECT_EQ(ReadAll(decoder, 1000), std::vector<int16_t>(reference.begin(), reference.begin() + 1000))
        << "a rewind starts the first link again";
    stream->DestroyDecoder(decoder);
    stream->Free();
  }
}

TEST(OggRateConverter, InterpolatesBetweenNeighboursWhateverTheBlocks)
{
  const std::vector<float> input = {0.0f, 1.0f, 0.5f, -0.5f, 0.25f};
  // Feeds the input in pieces of split samples and drains the converter after each piece until it
  // returns 0. The output block holds only 3 samples, so one piece may take several calls.
  // Interpolating across a piece boundary needs the previous piece's last sample, which the
  // converter has to remember.
  const auto convert = [&](int64_t from, int64_t to, size_t split) {
    Zarn::CRateConverter converter;
    converter.Start(from, to);
    std::vector<float> out;
    float block[3];
    for (size_t at = 0; at < input.size(); at += split) {
      converter.Feed(input.data() + at, int(std::min(split, input.size() - at)));
      for (int n; (n = converter.Produce(block, 3)) > 0;)
        out.insert(out.end(), block, block + n);
    }
    return out;
  };
  EXPECT_EQ(convert(44100, 44100, 5), input);
  // Doubling puts a midpoint between neighbours, such as 0.75 between 1.0 and 0.5. Five inputs
  // have four gaps, so nine values come out, and nothing is invented after the last one. The
  // values are exact binary fractions, so they can be compared with ==.
  const std::vector<float> doubled = {0.0f, 0.5f, 1.0f, 0.75f, 0.5f, 0.0f, -0.5f, -0.125f, 0.25f};
  for (size_t split : {1u, 2u, 5u})
    EXPECT_EQ(convert(22050, 44100, split), doubled) << split;
  // Halving reads positions 0, 2 and 4 of the input.
  EXPECT_EQ(convert(44100, 22050, 2), (std::vector<float>{0.0f, 0.5f, 0.25f}));
}

TEST_F(OggStream, WholeDecodeOfStereoKeepsTheFirstChannel)
{
  const auto left = SineTone(4000, 300, 10000);
  std::vector<int16_t> stereo;
  for (int16_t s : left) {
    stereo.push_back(s);
    // The second channel is the first inverted at half volume. Averaging the two would leave about
    // a quarter of the left signal, and taking the wrong one would flip it, so either mistake
    // breaks the error bound.
    stereo.push_back(int16_t(-s / 2));
  }
  const auto decoded = Whole(Encode("stereo", stereo, 2), false);
  ASSERT_EQ(decoded.size(), left.size());
  double error = 0;
  for (size_t i = 0; i < left.size(); ++i)
    error += std::abs(decoded[i] - left[i]);
  EXPECT_LT(error / double(left.size()), 300.0);
}

TEST_F(OggStream, OnlyLoopedSoundsLongerThan2048SamplesAreBlended)
{
  const std::string shortPath = Encode("short", SineTone(1000, 500, 8000));
  // At 1000 samples the sound is shorter than the blend, so the loop flag must change nothing.
  EXPECT_EQ(Whole(shortPath, true), Whole(shortPath, false));

  const std::string longPath = Encode("long", SineTone(3000, 500, 8000));
  auto expected = Whole(longPath, false);
  const int n = int(expected.size());
  ASSERT_EQ(n, 3000);
  // The last 2048 samples fade into the start played backwards. At i = 0 the last sample becomes
  // the first; at i = 1024 both sides weigh half; at i = 2047 the start counts for only 1/2048.
  // Adding 1024, half the divisor, offsets the truncating division. With 3000 samples the two
  // ranges overlap, so from i = 1500 on expected[i] has itself been blended already, and running
  // upwards in place is part of the expected result.
  for (int i = 0; i < 2048; ++i)
    expected[size_t(n - 1 - i)] = int16_t((expected[size_t(i)] * (2048 - i) + expected[size_t(n - 1 - i)] * i + 1024) / 2048);
  const auto looped = Whole(longPath, true);
  EXPECT_EQ(looped, expected);
  EXPECT_EQ(looped.back(), looped.front()) << "the last sample becomes the first";
  const auto plain = Whole(longPath, false);
  // Everything before the blend, here the first 952 samples, stays untouched.
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + (n - 2048), looped.begin()));
}

TEST_F(OggStream, TheIndexListsTheAudioPages)
{
  // Noise compresses badly, so the file needs more than one audio page. The fixed seed makes it
  // the same on every run, and the upper 16 bits are used because the low bits of such a generator
  // repeat quickly.
  std::vector<int16_t> noise(50000);
  uint32_t seed = 12345;
  for (int16_t& s : noise) {
    seed = seed * 1103515245u + 12345u;
    s = int16_t(seed >> 16);
  }
  const std::string path = Encode("index", noise);
  Zarn::COggStream* stream = Zarn::COggStream::Open(path.c_str());
  EXPECT_EQ(stream->GetSampleRate(), 44100);
  EXPECT_EQ(stream->GetChannels(), 1);
  const auto& index = stream->GetIndex();
  ASSERT_GE(index.size(), 2u);
  const auto bytes = Bytes(path);
  for (size_t i = 0; i < index.size(); ++i) {
    // An index entry must point at the exact start of a page, where the capture pattern stands.
    ASSERT_EQ(std::string(bytes.begin() + index[i].offset, bytes.begin() + index[i].offset + 4), "OggS");
    if (i > 0) {
      EXPECT_GT(index[i].offset, index[i - 1].offset);
    }
  }
  // In Vorbis a page's granule position counts the samples finished by its end.
  EXPECT_EQ(index.back().granule, 50000u) << "the last page carries the length";
  stream->Free();
}

TEST_F(OggStream, ReadingStopsAtTheEndOrLoopsBackToTheStart)
{
  const std::string path = Encode("five", SineTone(5000, 440, 9000));
  Zarn::COggStream* stream = Zarn::COggStream::Open(path.c_str());
  Zarn::COggDecoder* decoder = stream->CreateDecoder();
  std::vector<int16_t> once(8192);
  EXPECT_EQ(decoder->Read(once.data(), 8192), 5000);
  EXPECT_EQ(decoder->GetSampleCounter(), 5000u);
  // Once the end is reached, a further read returns 0 and does not start over.
  EXPECT_EQ(decoder->Read(once.data(), 100), 0);
  ExpectClose(std::vector<int16_t>(once.begin(), once.begin() + 5000), Whole(path, false), 2);

  decoder->Rewind();
  std::vector<int16_t> looped(8192);
  EXPECT_EQ(decoder->ReadLooped(looped.data(), 8192, true), 8192);
  // This comparison is exact, unlike the one above: a rewound decoder must repeat its own output.
  EXPECT_TRUE(std::equal(looped.begin(), looped.begin() + 5000, once.begin()));
  EXPECT_TRUE(std::equal(looped.begin() + 5000, looped.end(), once.begin())) << "the last 3,192 from the start";
  decoder->Rewind();
  EXPECT_EQ(decoder->ReadLooped(looped.data(), 8192, false), 5000);
  stream->DestroyDecoder(decoder);
  stream->Free();
}

TEST_F(OggStream, DecodersOfOneStreamReadIndependently)
{
  const std::string path = Encode("two", SineTone(20000, 700, 9000));
  Zarn::COggStream* stream = Zarn::COggStream::Open(path.c_str());
  Zarn::COggDecoder* first = stream->CreateDecoder();
  // One uninterrupted read serves as the reference. Its length is checked because the comparisons
  // below take iterators into it.
  const auto reference = ReadAll(first, 20000);
  ASSERT_EQ(reference.size(), 20000u);
  first->Rewind();

  Zarn::COggDecoder* second = stream->CreateDecoder();
  const auto a = ReadAll(first, 7000);
  // The second decoder starts at sample 0 although the first has already moved on to 7000.
  const auto b = ReadAll(second, 3000);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), reference.begin()));
  EXPECT_TRUE(std::equal(b.begin(), b.end(), reference.begin()));
  stream->DestroyDecoder(first);
  // The second keeps the shared headers, even through a rewind.
  const auto rest = ReadAll(second, 17000);
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), reference.begin() + 3000));
  second->Rewind();
  EXPECT_EQ(ReadAll(second, 20000), reference);
  stream->DestroyDecoder(second);
  stream->Free();
}

TEST_F(OggStream, MisuseAndBadFilesAreFatal)
{
  const std::string path = Encode("misuse", SineTone(3000, 440, 9000));
  Zarn::COggStream* one = Zarn::COggStream::Open(path.c_str());
  Zarn::COggStream* other = Zarn::COggStream::Open(path.c_str());
  Zarn::COggDecoder* decoder = one->CreateDecoder();
  // Both streams have the same file open, so ownership is decided by the stream, not the path. The
  // refused call must leave the decoder intact, as its real owner destroys it next.
  SR_EXPECT_FATAL(other->DestroyDecoder(decoder), "It is not a decoder of this stream");
  one->DestroyDecoder(decoder);
  one->Free();
  other->Free();

  const std::string missing = dir + "/missing.ogg";
  // A file that cannot be opened is fatal, whereas one that opens but does not decode makes Open
  // return null.
  SR_EXPECT_FATAL(Zarn::COggStream::Open(missing.c_str()), "Failed to open \"" + missing + "\"");
}

// An Ogg page around the given body.
std::vector<uint8_t> Page(uint8_t type, uint64_t granule, const std::vector<uint8_t>& body)
{
  // The type byte holds flags: 2 marks the first page of a stream and 4 the last. The granule
  // follows as eight bytes, lowest first. The body is described by a single length byte, so it
  // must stay below 255 bytes; 255 would mean that the packet continues.
  std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, type};
  for (int i = 0; i < 8; ++i)
    page.push_back(uint8_t(granule >> (8 * i)));
  page.insert(page.end(), 12, 0); // serial, sequence, checksum
  page.push_back(1);
  page.push_back(uint8_t(body.size()));
  page.insert(page.end(), body.begin(), body.end());
  return page;
}

void KeepOggLogLine(const char* line) { LogLines().emplace_back(line); }

// What Open made of the file and the lines it logged.
std::pair<Zarn::COggStream*, std::vector<std::string>> OpenLogged(const std::string& path)
{
  // Lines left by an earlier call would spoil the count, so the store is emptied before the sink
  // goes in. The lines are returned as a copy, which a later call cannot clear.
  LogLines().clear();
  Platform::System::SetLogSink(KeepOggLogLine);
  Zarn::COggStream* stream = Zarn::COggStream::Open(path.c_str());
  Platform::System::SetLogSink(nullptr);
  return {stream, LogLines()};
}

// Undecodable content is refused with one warning naming the file, and
// never retried forever or ends the program.
TEST_F(OggStream, FilesThatDoNotDecodeAreRefusedWithOneWarning)
{
  // Filler bytes stand where the Vorbis headers belong, followed by a page with granule 100.
  std::vector<uint8_t> garbage = Page(2, 0, std::vector<uint8_t>(30, 0x55));
  const auto audio = Page(4, 100, std::vector<uint8_t>(20, 0x33));
  garbage.insert(garbage.end(), audio.begin(), audio.end());
  const auto header = Page(4, 0, std::vector<uint8_t>(30, 0x55));
  const std::vector<uint8_t> cut(garbage.begin(), garbage.begin() + 20); // within the first page header
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* warning;
  } cases[] = {{"garbage", garbage, "Bad Ogg Vorbis headers in"},
               {"noaudio", header, "No audio in"},
               {"cut", cut, "No audio in"},
               {"text", {'n', 'o', 't', ' ', 'o', 'g', 'g'}, "No audio in"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name + ".ogg";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    const auto [stream, lines] = OpenLogged(path);
    EXPECT_EQ(stream, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string(c.warning) + " \"" + path + "\""), std::string::npos) << lines[0];
  }

  // Starts at -1 so that the 0 checked below must have been written by the call.
  int byteCount = -1;
  int rate = -1;
  EXPECT_EQ(Zarn::DecodeOggWhole(garbage.data(), int(garbage.size()), byteCount, rate, true, "garbage.ogg"), nullptr);
  EXPECT_EQ(byteCount, 0);
}

// Ogg pages carry a checksum; damaged files get theirs recomputed, so the
// damage reaches the decoder instead of being dropped with its page.
void FixPageChecksums(std::vector<uint8_t>& file)
{
  // Ogg uses a CRC-32 that takes the highest bit first, starts at zero and is not inverted at the
  // end, so the common reflected tables do not fit.
  uint32_t table[256];
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit)
      r = r & 0x80000000u ? r << 1 ^ 0x04c11db7u : r << 1;
    table[i] = r;
  }
  // A page header has 27 fixed bytes. Where damage has hit the capture pattern or a length, the
  // scan moves on byte by byte until it meets the next page.
  for (size_t p = 0; p + 27 <= file.size();) {
    if (std::memcmp(&file[p], "OggS", 4) != 0) {
      ++p;
      continue;
    }
    // Byte 26 counts the length bytes after the header, and their sum is the body size. One length
    // byte of 30 gives 27 + 1 + 30 = 58 bytes.
    const size_t segments = file[p + 26];
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments && p + 27 + i < file.size(); ++i)
      size += file[p + 27 + i];
    // A damaged length or a cut file can claim more bytes than there are, so the page is clipped
    // to the end of the file.
    size = std::min(size, file.size() - p);
    // The checksum covers its own four bytes as zeros, so they are cleared before the sum is
    // taken.
    std::fill(&file[p + 22], &file[p + 26], uint8_t(0));
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
      crc = crc << 8 ^ table[(crc >> 24 ^ file[p + i]) & 0xff];
    for (int i = 0; i < 4; ++i)
      file[p + 22 + size_t(i)] = uint8_t(crc >> (8 * i));
    p += size;
  }
}

TEST_F(OggStream, AWholeDecodeLongerThanTheMaximumIsFatalNamingTheFile)
{
  const std::string path = Encode("long", SineTone(3000, 440, 9000));
  const auto bytes = Bytes(path);
  int byteCount = 0;
  int rate = 0;
  // The last argument is a limit in samples that may be reached but not passed: 3000 samples fail
  // at 2999 and succeed at 3000, giving 6000 bytes.
  SR_EXPECT_FATAL(Zarn::DecodeOggWhole(bytes.data(), int(bytes.size()), byteCount, rate, false, path.c_str(), 2999),
                  path + ": decodes to more than 2999 samples");
  int16_t* samples = Zarn::DecodeOggWhole(bytes.data(), int(bytes.size()), byteCount, rate, false, path.c_str(), 3000);
  EXPECT_EQ(byteCount, 6000);
  std::free(samples);
}

// The library divides by a residue codebook's dimension while decoding.
TEST_F(OggStream, ACodebookOfDimensionZeroIsRefusedBeforeDecoding)
{
  const std::string path = Encode("zero", SineTone(3000, 440, 9000));
  auto bytes = Bytes(path);
  // The Vorbis setup header starts with packet type 5 and the word "vorbis". These seven bytes and
  // the codebook count put the first codebook at offset 8.
  const uint8_t setup[] = {5, 'v', 'o', 'r', 'b', 'i', 's'};
  const auto at = std::search(bytes.begin(), bytes.end(), std::begin(setup), std::end(setup));
  ASSERT_NE(at, bytes.end());
  const size_t book = size_t(at - bytes.begin()) + 8; // after the codebook count
  ASSERT_EQ(std::string(bytes.begin() + long(book), bytes.begin() + long(book) + 3), "BCV");
  // The codebook's 16-bit dimension follows its three sync bytes, so clearing these two makes it
  // zero.
  bytes[book + 3] = 0;
  bytes[book + 4] = 0;
  FixPageChecksums(bytes);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  int byteCount = -1;
  int rate = -1;
  EXPECT_EQ(Zarn::DecodeOggWhole(bytes.data(), int(bytes.size()), byteCount, rate, false, path.c_str()), nullptr);
  const auto [stream, lines] = OpenLogged(path);
  EXPECT_EQ(stream, nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Bad Ogg Vorbis headers in \"" + path + "\""), std::string::npos) << lines[0];
}

// Damaged copies of a good file, whole and streamed: each decodes, ends
// early or is refused, and never crashes or ends the program.
TEST_F(OggStream, DamagedFilesAreDecodedOrRefusedNeverCrash)
{
  // Two channels share the 6000 values, so a full decode yields 3000 samples.
  const auto good = Bytes(Encode("good", SineTone(6000, 440, 9000), 2, 22050));
  const std::string path = dir + "/damaged.ogg";
  uint32_t seed = 2024;
  // The seed is fixed, so a round that fails can be repeated by its number.
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 200; ++round) {
    auto file = good;
    // Every tenth round also cuts the file, possibly to nothing, which is why the loop below tests
    // for empty before taking a remainder by the size. The XOR value runs from 1 to 255, so a flip
    // always alters its byte.
    if (round % 10 == 9)
      file.resize(next() % file.size());
    const int flips = 1 + round % 4;
    for (int i = 0; i < flips && !file.empty(); ++i)
      file[next() % file.size()] ^= uint8_t(1 + next() % 255);
    FixPageChecksums(file);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    int byteCount = 0;
    int rate = 0;
    // The result may be null for a refused file, which free accepts.
    std::free(Zarn::DecodeOggWhole(file.data(), int(file.size()), byteCount, rate, true, path.c_str()));
    // An undamaged decode takes 6000 bytes, so a megabyte leaves ample room while still catching a
    // damaged length that inflates the output.
    EXPECT_LE(byteCount, 1 << 20) << "round " << round;
    try {
      Platform::System::SetLogSink(KeepOggLogLine);
      // The deleter frees the stream even when a read throws, and it is not called for a null
      // stream.
      const std::unique_ptr<Zarn::COggStream, void (*)(Zarn::COggStream*)> stream(
          Zarn::COggStream::Open(path.c_str()), [](Zarn::COggStream* s) { s->Free(); });
      Platform::System::SetLogSink(nullptr);
      std::vector<int16_t> out(20000);
      if (stream)
        stream->CreateDecoder()->ReadLooped(out.data(), int(out.size()), true);
    } catch (const FatalCaught& fatal) {
      // Open may have thrown before the sink was removed, so it is removed here as well.
      Platform::System::SetLogSink(nullptr);
      ADD_FAILURE() << "round " << round << ": " << fatal.what();
    }
  }
}

// Valid stream headers followed by one audio page the library cannot decode.
TEST_F(OggStream, ALoopedReadOfAStreamThatYieldsNothingEndsInSilence)
{
  const auto encoded = Bytes(Encode("headers", SineTone(3000, 440, 9000)));
  std::vector<uint8_t> file;
  // Copies whole pages until the first one with a non-zero granule. Vorbis header pages carry
  // granule 0, so the copy holds the headers and stops before the audio.
  for (size_t p = 0; p + 27 <= encoded.size();) {
    uint64_t granule = 0;
    // The granule sits in bytes 6 to 13, lowest first, so it is built from the top byte down.
    for (int i = 7; i >= 0; --i)
      granule = granule << 8 | encoded[p + 6 + size_t(i)];
    const uint8_t segments = encoded[p + 26];
    size_t size = 27 + segments;
    for (int i = 0; i < segments; ++i)
      size += encoded[p + 27 + size_t(i)];
    if (granule != 0)
      break;
    file.insert(file.end(), encoded.begin() + long(p), encoded.begin() + long(p + size));
    p += size;
  }
  ASSERT_FALSE(file.empty());
  const auto audio = Page(4, 100, std::vector<uint8_t>(200, 0x33));
  file.insert(file.end(), audio.begin(), audio.end());
  const std::string path = dir + "/silent.ogg";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

  Zarn::COggStream* stream = Zarn::COggStream::Open(path.c_str());
  Zarn::COggDecoder* decoder = stream->CreateDecoder();
  // The buffer starts with a non-zero pattern, so the zeros found later must have been written by
  // the read. Looping means rewinding at the end, and with no samples in a pass that would go on
  // forever unless the decoder gives up.
  std::vector<int16_t> out(512, 0x7777);
  EXPECT_EQ(decoder->ReadLooped(out.data(), 512, true), 0);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
  stream->DestroyDecoder(decoder);
  stream->Free();
}

TEST_F(OggStream, StreamsReadThroughAnInstalledFileOpener)
{
  // Static, so the lambda can use the bytes without capturing them.
  static std::vector<uint8_t> s_bytes;
  s_bytes = Bytes(Encode("memory", SineTone(4000, 440, 9000)));
  Zarn::SetAudioFileOpener([](const char* path) -> std::unique_ptr<Zarn::CAudioFile> {
    // The opener receives the path just as Open was given it, backslash included, and returns null
    // for other names.
    if (std::string(path) != "Music\\Theme.ogg")
      return nullptr;
    return std::make_unique<Zarn::CMemoryAudioFile>(path, s_bytes);
  });
  Zarn::COggStream* stream = Zarn::COggStream::Open("Music\\Theme.ogg");
  Zarn::COggDecoder* decoder = stream->CreateDecoder();
  EXPECT_EQ(ReadAll(decoder, 5000).size(), 4000u);
  stream->DestroyDecoder(decoder);
  stream->Free();
  // The opener is global, so leaving it installed would affect the tests that run afterwards.
  Zarn::SetAudioFileOpener(nullptr);
}

} // namespace
