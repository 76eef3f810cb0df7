// A record's byte layout as one table: each field's name, offset and type, and the member
// of the record struct that holds it. Encoding and decoding both walk the table, so every
// offset is stated once; docs/file-formats.md is checked against the same tables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/records/le_codec.h"
#include "platform/records/record_file.h"
#include "platform/text/fixed_string.h"

namespace kr::records {

enum class FieldType { BYTE, SHORT, LONG, REAL, STRING };

template <class R>
struct Field {
  using record = R;
  std::string_view name;
  uint32_t offset;
  FieldType type;
  uint32_t width;      // bytes of one value (a STRING's length)
  uint32_t count = 1;  // values in a row (reserved fields only)
  // Null for a reserved field, which is written blank (STRING) or 0 and never read.
  void (*put)(const R& r, std::vector<uint8_t>& b, size_t off) = nullptr;
  void (*get)(R& r, const uint8_t* field) = nullptr;  // the field's bytes, all of them

  constexpr uint32_t end() const { return offset + width * count; }
};

template <class T>
struct Codec;
template <>
struct Codec<uint8_t> {
  static constexpr FieldType type = FieldType::BYTE;
  static constexpr uint32_t width = 1;
  static void put(std::vector<uint8_t>& b, size_t off, uint8_t v) { le::put_u8(b, off, v); }
  static uint8_t get(const uint8_t* p) { return *p; }
};
template <>
struct Codec<int16_t> {
  static constexpr FieldType type = FieldType::SHORT;
  static constexpr uint32_t width = 2;
  static void put(std::vector<uint8_t>& b, size_t off, int16_t v) { le::put_i16(b, off, v); }
  static int16_t get(const uint8_t* p) { return le::i16(p); }
};
template <>
struct Codec<int32_t> {
  static constexpr FieldType type = FieldType::LONG;
  static constexpr uint32_t width = 4;
  static void put(std::vector<uint8_t>& b, size_t off, int32_t v) { le::put_i32(b, off, v); }
  static int32_t get(const uint8_t* p) { return le::i32(p); }
};
template <>
struct Codec<double> {
  static constexpr FieldType type = FieldType::REAL;
  static constexpr uint32_t width = 8;
  static void put(std::vector<uint8_t>& b, size_t off, double v) { le::put_f64(b, off, v); }
  static double get(const uint8_t* p) { return le::f64(p); }
};
template <size_t N>
struct Codec<Str<N>> {
  static constexpr FieldType type = FieldType::STRING;
  static constexpr uint32_t width = N;
  static void put(std::vector<uint8_t>& b, size_t off, const Str<N>& v) {
    le::put_text(b, off, N, v.view());
  }
  static Str<N> get(const uint8_t* p) {
    return std::string_view(reinterpret_cast<const char*>(p), N);
  }
};

template <auto Member>
struct MemberOf;
template <class R, class T, T R::*Member>
struct MemberOf<Member> {
  using record = R;
  using type = T;
};

// The field a member of the record struct holds, at offset.
template <auto Member>
constexpr Field<typename MemberOf<Member>::record> field(std::string_view name, uint32_t offset) {
  using R = typename MemberOf<Member>::record;
  using C = Codec<typename MemberOf<Member>::type>;
  return {name,
          offset,
          C::type,
          C::width,
          1,
          [](const R& r, std::vector<uint8_t>& b, size_t off) { C::put(b, off, r.*Member); },
          [](R& r, const uint8_t* p) { r.*Member = C::get(p); }};
}

// Reserved bytes no member holds: count values of a type, written blank or 0.
template <class R>
constexpr Field<R> reserved(std::string_view name, uint32_t offset, FieldType type, uint32_t width,
                            uint32_t count = 1) {
  return {name, offset, type, width, count};
}

// Writes the fields that fit in length bytes into b, which becomes length bytes long.
template <class R>
void encode_fields(std::span<const Field<R>> layout, const R& r, std::vector<uint8_t>& b,
                   uint32_t length) {
  b.assign(length, 0);
  for (const Field<R>& f : layout) {
    if (f.end() > length) continue;
    if (f.put)
      f.put(r, b, f.offset);
    else if (f.type == FieldType::STRING)
      for (uint32_t i = 0; i < f.count; ++i) le::put_text(b, f.offset + i * f.width, f.width, "");
  }
}

// Reads the fields that the n bytes at p hold whole, where they lie (a record in a block
// of records_from(), or a record buffer); the others keep their defaults.
template <class R>
R decode_fields(std::span<const Field<R>> layout, const uint8_t* p, size_t n) {
  R r{};
  for (const Field<R>& f : layout)
    if (f.get && f.end() <= n) f.get(r, p + f.offset);
  return r;
}
template <class R>
R decode_fields(std::span<const Field<R>> layout, const std::vector<uint8_t>& b) {
  return decode_fields(layout, b.data(), b.size());
}

// The same for a layout known when compiling, field by field without a loop, so that each
// field's reader is inlined: for passes over every record of a file.
template <const auto& Layout>
auto decode_fields(const uint8_t* p, size_t n) {
  using Table = std::remove_cvref_t<decltype(Layout)>;
  typename Table::value_type::record r{};
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((Layout[I].get && Layout[I].end() <= n ? Layout[I].get(r, p + Layout[I].offset) : void()),
     ...);
  }
  (std::make_index_sequence<std::tuple_size_v<Table>>{});
  return r;
}

}  // namespace kr::records

// A layout entry for the member of the same name: KR_FIELD(SnoRecord, RECNO, 48).
#define KR_FIELD(Record, Name, Offset) ::kr::records::field<&Record::Name>(#Name, Offset)
