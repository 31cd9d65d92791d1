// Small icon files built byte by byte, for decoder tests.
#pragma once

#include "image/icon_image.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace icon_files {

using Bytes = std::vector<std::byte>;

inline void Put8(Bytes &b, unsigned v) { b.push_back(static_cast<std::byte>(v)); }
inline void Put16(Bytes &b, unsigned v) {
  Put8(b, v & 0xFF);
  Put8(b, (v >> 8) & 0xFF);
}
inline void Put32(Bytes &b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Set16(Bytes &b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::byte>(v & 0xFF);
  b[at + 1] = static_cast<std::byte>((v >> 8) & 0xFF);
}
inline void Set32(Bytes &b, std::size_t at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}
inline void PutText(Bytes &b, const char *s) {
  while (*s) Put8(b, static_cast<unsigned char>(*s++));
}

// A picture of cx x cy pels whose colour at (x, y) is given, everything shown.
template <class F>
pm::IconImage Picture(LONG cx, LONG cy, USHORT bitCount, F colorAt) {
  pm::IconImage image = pm::BlankImage(cx, cy, bitCount);
  for (LONG y = 0; y < cy; ++y)
    for (LONG x = 0; x < cx; ++x) {
      image.pels[image.Index(x, y)] = colorAt(x, y);
      image.andMask[image.Index(x, y)] = 0;
    }
  return image;
}

// A monochrome icon in the old form (12-byte headers, 3-byte colour entries),
// without an array: 8 x 8, the XOR mask has its left half set, the AND mask its
// bottom row set. Bits sit right after the header.
inline Bytes OldFormMonochromeIcon() {
  Bytes b;
  PutText(b, "IC");
  Put32(b, 26);
  Put16(b, 3);  // hot spot
  Put16(b, 4);
  Put32(b, 14 + 12 + 6);  // bits follow the two-entry table
  Put32(b, 12);
  Put16(b, 8);
  Put16(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  for (int i = 0; i < 3; ++i) Put8(b, 0);
  for (int i = 0; i < 3; ++i) Put8(b, 255);
  for (int y = 0; y < 16; ++y) {
    const bool xorHalf = y < 8;
    Put8(b, xorHalf ? 0xF0 : (y == 8 ? 0xFF : 0x00));
    Put8(b, 0);
    Put8(b, 0);
    Put8(b, 0);
  }
  return b;
}

// A colour icon in the old form without an array: 2 x 2 at 4 bits, the mask
// header and its table, the colour header and its 16-entry table of 3-byte
// entries (entry i is (i, 2i, 3i) as red, green, blue), then the bits. Pel
// (x, y) has colour index 1 + x + 2y; the AND mask is clear.
inline Bytes OldFormColorIcon() {
  const std::uint32_t maskHeader = 14 + 12 + 6, colorHeader = 14 + 12 + 48;
  const std::uint32_t maskBits = maskHeader + colorHeader, colorBits = maskBits + 4 * 4;
  Bytes b;
  auto header = [&](std::uint32_t offBits, unsigned cy, unsigned bitCount) {
    PutText(b, "CI");
    Put32(b, 26);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, offBits);
    Put32(b, 12);
    Put16(b, 2);
    Put16(b, cy);
    Put16(b, 1);
    Put16(b, bitCount);
  };
  header(maskBits, 4, 1);
  for (unsigned v : {0u, 0u, 0u, 255u, 255u, 255u}) Put8(b, v);
  header(colorBits, 2, 4);
  for (unsigned i = 0; i < 16; ++i) {
    Put8(b, 3 * i);  // blue first
    Put8(b, 2 * i);
    Put8(b, i);
  }
  for (int row = 0; row < 4; ++row) Put32(b, 0);  // XOR and AND all clear
  Put8(b, 0x12);  // row 0: indexes 1, 2
  Put8(b, 0);
  Put16(b, 0);
  Put8(b, 0x34);  // row 1: indexes 3, 4
  Put8(b, 0);
  Put16(b, 0);
  return b;
}

// A Windows icon directory with the given members (raw member bytes).
inline Bytes IcoFile(const std::vector<Bytes> &members, unsigned type = 1, std::vector<std::pair<unsigned, unsigned>> hot = {}) {
  Bytes b;
  Put16(b, 0);
  Put16(b, type);
  Put16(b, static_cast<unsigned>(members.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    Put8(b, 0);
    Put8(b, 0);
    Put8(b, 0);
    Put8(b, 0);
    Put16(b, i < hot.size() ? hot[i].first : 1);
    Put16(b, i < hot.size() ? hot[i].second : 32);
    Put32(b, static_cast<std::uint32_t>(members[i].size()));
    Put32(b, offset);
    offset += static_cast<std::uint32_t>(members[i].size());
  }
  for (const Bytes &m : members) b.insert(b.end(), m.begin(), m.end());
  return b;
}

// A bitmap member of an .ico file: 4 x 2 pels. At 4 bits the pels are colour
// indexes x + 4y of a 16-entry table whose entry i is (16i, 0, 255 - 16i); at
// 32 bits pel (x, y) is (x, y, 7) with alpha 60x + 10. The AND mask has pel (0, 0) set.
inline Bytes IcoBitmapMember(unsigned bitCount) {
  Bytes b;
  Put32(b, 40);
  Put32(b, 4);
  Put32(b, 4);  // twice the height
  Put16(b, 1);
  Put16(b, bitCount);
  Put32(b, 0);
  for (int i = 0; i < 5; ++i) Put32(b, 0);
  if (bitCount == 4)
    for (unsigned i = 0; i < 16; ++i) {
      Put8(b, 255 - 16 * i);
      Put8(b, 0);
      Put8(b, 16 * i);
      Put8(b, 0);
    }
  for (unsigned y = 0; y < 2; ++y) {
    if (bitCount == 4) {
      Put8(b, ((4 * y) << 4) | (4 * y + 1));
      Put8(b, ((4 * y + 2) << 4) | (4 * y + 3));
      Put16(b, 0);
    } else {
      for (unsigned x = 0; x < 4; ++x) {
        Put8(b, 7);
        Put8(b, y);
        Put8(b, x);
        Put8(b, 60 * x + 10);
      }
    }
  }
  Put32(b, 0x80);  // AND row 0: pel 0 set
  Put32(b, 0);
  return b;
}

inline std::uint32_t Crc32(std::span<const std::byte> data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::byte byte : data) {
    crc ^= static_cast<std::uint32_t>(byte);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFF;
}

inline void PutBE32(Bytes &b, std::uint32_t v) {
  Put8(b, v >> 24);
  Put8(b, (v >> 16) & 0xFF);
  Put8(b, (v >> 8) & 0xFF);
  Put8(b, v & 0xFF);
}

inline void PutChunk(Bytes &b, const char *type, const Bytes &data) {
  PutBE32(b, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = b.size();
  PutText(b, type);
  b.insert(b.end(), data.begin(), data.end());
  PutBE32(b, Crc32(std::span(b).subspan(typeAt, 4 + data.size())));
}

// A well-formed PNG header for an 8-bit RGBA image of the given size, followed
// by an image-data chunk that holds no pels.
inline Bytes PngWithoutPels(std::uint32_t width, std::uint32_t height) {
  Bytes b;
  for (unsigned v : {0x89u, 'P' + 0u, 'N' + 0u, 'G' + 0u, 0x0Du, 0x0Au, 0x1Au, 0x0Au}) Put8(b, v);
  Bytes ihdr;
  PutBE32(ihdr, width);
  PutBE32(ihdr, height);
  for (unsigned v : {8u, 6u, 0u, 0u, 0u}) Put8(ihdr, v);
  PutChunk(b, "IHDR", ihdr);
  PutChunk(b, "IDAT", Bytes(2, std::byte{0}));
  PutChunk(b, "IEND", {});
  return b;
}

}  // namespace icon_files
