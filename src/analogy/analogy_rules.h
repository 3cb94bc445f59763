// The notations formed by analogy, as a fixed ordered table.
//
// Each rule compares the first n bytes of the subject with a literal; a rule with two terms is a
// range and holds when both do. The order is the catalogue's own and is kept as it stands,
// although some rules are covered by earlier, more general ones: only whether some rule holds
// matters to the run, and the order says which one holds first.
//
// A term holds when the first `prefixLength` bytes of the subject (the whole subject when it is
// shorter) compare with `literal` as its comparison says; a rule holds when all its terms hold.
// Changing a rule is editing its row: the count and the index follow from the table.
#ifndef UDCSPLIT_ANALOGY_ANALOGY_RULES_H_
#define UDCSPLIT_ANALOGY_ANALOGY_RULES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace udcsplit {

// Names the three tests a term can put to the order that ComparePrefix computes: equal, at or
// above, at or below. TermHolds passes that order to Satisfies, RuleHolds requires the result from
// each counted term, and FirstHoldingRule repeats this row by row. A range is therefore written as
// two terms, one kAtOrAbove and one kAtOrBelow, with both ends included. The enum is unscoped, so
// the table rows can use the bare names, which also become names of the namespace.
enum AnalogyComparison : uint8_t { kEqual, kAtOrAbove, kAtOrBelow };

// One test on the start of a subject. The cut-off and the literal's length are separate, and the
// difference matters. Where they match, the test looks at a prefix and ignores what follows: 7
// with "546.248" treats "546.248.1" as equal. Where the cut-off is larger, extra subject bytes
// count: 7 with "561" is equal for "561" itself, but "561.2" comes out above it.
struct AnalogyTerm {
  // Counts bytes, not characters, and must be at least the literal's length for kEqual to be
  // satisfiable, because a shorter cut leaves the subject below a literal it otherwise matches. In
  // a range it decides how the upper end behaves: row 54 cuts at 9 against "378.69", so "378.691"
  // is above the end and fails, whereas row 84 cuts at 7 against "546.248", so "546.2485" still
  // counts as the end itself.
  uint8_t prefixLength;
  // Each term carries its own test, so the two ends of a range may also use different cut-offs.
  // Row 61 takes 6 bytes for "541.08" and 7 for "541.083": "541.08" equals the lower end and,
  // being shorter, is below the upper one, so it holds, while "541.084" passes the lower end and
  // fails the upper.
  AnalogyComparison comparison;
  // A view that owns no bytes. The table points it at string literals, which live as long as the
  // program; a term built from a temporary string would dangle. Its size is known without scanning
  // for a terminator, and ComparePrefix relies on that size to separate a full match from a
  // partial one.
  std::string_view literal;
};

// One row of the table. The position of a row is its identity: FirstHoldingRule returns a 0-based
// index, one less than the number in the row's trailing comment. For "369.235.4" both row 32
// ("369.235") and row 33 (the range "369.235.1" to "369.235.8") hold, and the walk returns 31
// because row 32 comes first. Moving or inserting rows therefore changes the returned numbers even
// when the yes-or-no verdict stays the same.
struct AnalogyRule {
  // Room for two terms, enough for a single test or for a range with two ends. Both are tested
  // against the same subject, each cutting it afresh, so neither sees what the other cut away. In
  // a one-term row the second slot is left value-initialised and is not read by RuleHolds.
  AnalogyTerm terms[2];
  // Tells RuleHolds how many slots to read, and has to agree with the braces by hand. With 1 on a
  // row that has two terms, the upper end would be silently ignored and the range would become
  // open-ended. With 0 the loop would test nothing and the rule would hold for any subject; a
  // value above 2 would read past the array. Row 424 uses 1 with kAtOrAbove on purpose of the
  // format: it has a lower end, "92.", and no upper one.
  uint8_t termCount;
};

// clang-format off
inline constexpr AnalogyRule kAnalogyRules[] = {
    {{{9, kEqual, "-036.6'75"}}, 1},  // 1
    {{{4, kEqual, "-034"}}, 1},  // 2
    {{{6, kAtOrAbove, "-036.4"}, {6, kAtOrBelow, "-036.8"}}, 2},  // 3
    {{{6, kAtOrAbove, "-037.1"}, {6, kAtOrBelow, "-037.3"}}, 2},  // 4
    {{{6, kEqual, "-039.6"}}, 1},  // 5
    {{{6, kEqual, "-039.7"}}, 1},  // 6
    {{{3, kEqual, "002"}}, 1},  // 7
    {{{6, kEqual, "061.46"}}, 1},  // 8
    {{{4, kEqual, "3-05"}}, 1},  // 9
    {{{4, kEqual, "3.07"}}, 1},  // 10
    {{{4, kEqual, "3.08"}}, 1},  // 11
    {{{6, kEqual, "331.08"}}, 1},  // 12
    {{{7, kEqual, "336.647"}}, 1},  // 13
    {{{7, kEqual, "336.648"}}, 1},  // 14
    {{{10, kAtOrAbove, "338.45.025"}, {10, kAtOrBelow, "338.45.028"}}, 2},  // 15
    {{{10, kAtOrAbove, "338.47.025"}, {10, kAtOrBelow, "338.47.028"}}, 2},  // 16
    {{{10, kAtOrAbove, "338.48.025"}, {10, kAtOrBelow, "338.48.028"}}, 2},  // 17
    {{{9, kEqual, "339.5.012"}}, 1},  // 18
    {{{6, kEqual, "364.07"}}, 1},  // 19
    {{{8, kEqual, "368.9.06"}}, 1},  // 20
    {{{9, kEqual, "368.941.2"}}, 1},  // 21
    {{{9, kEqual, "368.941.4"}}, 1},  // 22
    {{{7, kEqual, "368.942"}}, 1},  // 23
    {{{7, kEqual, "368.943"}}, 1},  // 24
    {{{11, kEqual, "368.944.062"}}, 1},  // 25
    {{{7, kEqual, "368.945"}}, 1},  // 26
    {{{7, kEqual, "369.062"}}, 1},  // 27
    {{{7, kEqual, "369.064"}}, 1},  // 28
    {{{9, kEqual, "369.231.2"}}, 1},  // 29
    {{{7, kEqual, "369.232"}}, 1},  // 30
    {{{7, kEqual, "369.233"}}, 1},  // 31
    {{{7, kEqual, "369.235"}}, 1},  // 32
    {{{9, kAtOrAbove, "369.235.1"}, {9, kAtOrBelow, "369.235.8"}}, 2},  // 33
    {{{7, kEqual, "369.252"}}, 1},  // 34
    {{{7, kEqual, "369.253"}}, 1},  // 35
    {{{7, kEqual, "369.262"}}, 1},  // 36
    {{{7, kEqual, "369.264"}}, 1},  // 37
    {{{7, kEqual, "369.265"}}, 1},  // 38
    {{{5, kEqual, "369.8"}}, 1},  // 39
    {{{4, kEqual, "37.7"}}, 1},  // 40
    {{{4, kEqual, "37.8"}}, 1},  // 41
    {{{5, kEqual, "372.8"}}, 1},  // 42
    {{{5, kEqual, "373.1"}}, 1},  // 43
    {{{6, kEqual, "373.21"}}, 1},  // 44
    {{{6, kEqual, "373.31"}}, 1},  // 45
    {{{6, kEqual, "373.41"}}, 1},  // 46
    {{{6, kEqual, "373.51"}}, 1},  // 47
    {{{6, kEqual, "378.12"}}, 1},  // 48
    {{{7, kEqual, "378.141"}}, 1},  // 49
    {{{7, kEqual, "378.147"}}, 1},  // 50
    {{{6, kEqual, "378.16"}}, 1},  // 51
    {{{6, kEqual, "378.17"}}, 1},  // 52
    {{{6, kEqual, "378.18"}}, 1},  // 53
    {{{9, kAtOrAbove, "378.60"}, {9, kAtOrBelow, "378.69"}}, 2},  // 54
    {{{6, kEqual, "379.81"}}, 1},  // 55
    {{{8, kEqual, "531.7.08"}}, 1},  // 56
    {{{8, kAtOrAbove, "532.5.01"}, {8, kAtOrBelow, "532.5.08"}}, 2},  // 57
    {{{7, kAtOrAbove, "539.382"}, {7, kAtOrBelow, "539.387"}}, 2},  // 58
    {{{5, kEqual, "54.06"}}, 1},  // 59
    {{{5, kEqual, "54.08"}}, 1},  // 60
    {{{6, kAtOrAbove, "541.08"}, {7, kAtOrBelow, "541.083"}}, 2},  // 61
    {{{6, kEqual, "542.41"}}, 1},  // 62
    {{{6, kEqual, "542.45"}}, 1},  // 63
    {{{6, kEqual, "542.46"}}, 1},  // 64
    {{{6, kEqual, "542.47"}}, 1},  // 65
    {{{6, kEqual, "542.48"}}, 1},  // 66
    {{{6, kEqual, "542.49"}}, 1},  // 67
    {{{5, kEqual, "542.6"}}, 1},  // 68
    {{{6, kEqual, "542.74"}}, 1},  // 69
    {{{6, kEqual, "542.76"}}, 1},  // 70
    {{{6, kEqual, "542.8"}}, 1},  // 71
    {{{5, kEqual, "542.9"}}, 1},  // 72
    {{{6, kEqual, "543.08"}}, 1},  // 73
    {{{7, kEqual, "543.621"}}, 1},  // 74
    {{{7, kEqual, "543.631"}}, 1},  // 75
    {{{7, kEqual, "543.641"}}, 1},  // 76
    {{{5, kEqual, "546-1"}}, 1},  // 77
    {{{5, kEqual, "546-3"}}, 1},  // 78
    {{{5, kEqual, "546-4"}}, 1},  // 79
    {{{6, kEqual, "546.08"}}, 1},  // 80
    {{{6, kEqual, "546.18"}}, 1},  // 81
    {{{6, kEqual, "546.19"}}, 1},  // 82
    {{{6, kEqual, "546.23"}}, 1},  // 83
    {{{7, kAtOrAbove, "546.241"}, {7, kAtOrBelow, "546.248"}}, 2},  // 84
    {{{7, kEqual, "546.249"}}, 1},  // 85
    {{{7, kEqual, "546.289"}}, 1},  // 86
    {{{7, kEqual, "547.1'1"}}, 1},  // 87
    {{{6, kEqual, "547.27"}}, 1},  // 88
    {{{7, kEqual, "547.284"}}, 1},  // 89
    {{{7, kEqual, "547.313"}}, 1},  // 90
    {{{7, kEqual, "547.314"}}, 1},  // 91
    {{{7, kEqual, "547.459"}}, 1},  // 92
    {{{5, kEqual, "548-1"}}, 1},  // 93
    {{{5, kEqual, "549-1"}}, 1},  // 94
    {{{6, kAtOrAbove, "549.01"}, {6, kAtOrBelow, "549.08"}}, 2},  // 95
    {{{7, kEqual, "549.902"}}, 1},  // 96
    {{{8, kEqual, "550.8.08"}}, 1},  // 97
    {{{7, kEqual, "551.433"}}, 1},  // 98
    {{{7, kEqual, "561"}}, 1},  // 99
    {{{3, kAtOrAbove, "562"}, {3, kAtOrBelow, "569"}}, 2},  // 100
    {{{9, kEqual, "575.852'1"}}, 1},  // 101
    {{{9, kEqual, "575.853'3"}}, 1},  // 102
    {{{6, kEqual, "576.88"}}, 1},  // 103
    {{{7, kAtOrAbove, "576.892"}, {7, kAtOrBelow, "576.899"}}, 2},  // 104
    {{{5, kEqual, "577.0"}}, 1},  // 105
    {{{5, kEqual, "577'3"}}, 1},  // 106
    {{{7, kEqual, "577.2'1"}}, 1},  // 107
    {{{7, kEqual, "577.2'3"}}, 1},  // 108
    {{{7, kEqual, "577.3.0"}}, 1},  // 109
    {{{7, kEqual, "577.3'3"}}, 1},  // 110
    {{{9, kEqual, "577.332'1"}}, 1},  // 111
    {{{9, kEqual, "577.333'1"}}, 1},  // 112
    {{{9, kEqual, "577.343'1"}}, 1},  // 113
    {{{5, kEqual, "578.1"}}, 1},  // 114
    {{{7, kEqual, "578.2'2"}}, 1},  // 115
    {{{6, kEqual, "548.52"}}, 1},  // 116
    {{{6, kEqual, "548.53"}}, 1},  // 117
    {{{6, kAtOrAbove, "579.01"}, {6, kAtOrBelow, "579.09"}}, 2},  // 118
    {{{9, kEqual, "579.222'1"}}, 1},  // 119
    {{{8, kEqual, "579.23'3"}}, 1},  // 120
    {{{8, kAtOrAbove, "579.25'1"}, {8, kAtOrBelow, "579.25'8"}}, 2},  // 121
    {{{8, kAtOrAbove, "579.26'2"}, {8, kAtOrBelow, "579.26'9"}}, 2},  // 122
    {{{5, kEqual, "58.08"}}, 1},  // 123
    {{{5, kEqual, "581.2"}}, 1},  // 124
    {{{6, kEqual, "581.84"}}, 1},  // 125
    {{{5, kEqual, "59.09"}}, 1},  // 126
    {{{6, kAtOrAbove, "591.21"}, {6, kAtOrBelow, "591.28"}}, 2},  // 127
    {{{7, kEqual, "615.032"}}, 1},  // 128
    {{{7, kEqual, "615.2'1"}}, 1},  // 129
    {{{7, kAtOrAbove, "615.2'2"}, {7, kAtOrBelow, "615.2'9"}}, 2},  // 130
    {{{7, kEqual, "615.361"}}, 1},  // 131
    {{{7, kEqual, "615.362"}}, 1},  // 132
    {{{9, kEqual, "616-002.8"}}, 1},  // 133
    {{{9, kEqual, "616-002.9"}}, 1},  // 134
    {{{9, kEqual, "616-008.1"}}, 1},  // 135
    {{{9, kEqual, "616-008.9"}}, 1},  // 136
    {{{7, kEqual, "616-018"}}, 1},  // 137
    {{{6, kEqual, "616-05"}}, 1},  // 138
    {{{7, kEqual, "616-073"}}, 1},  // 139
    {{{7, kEqual, "616-083"}}, 1},  // 140
    {{{7, kEqual, "616-084"}}, 1},  // 141
    {{{7, kEqual, "616-085"}}, 1},  // 142
    {{{7, kEqual, "616.152"}}, 1},  // 143
    {{{9, kAtOrAbove, "616.153.2"}, {9, kAtOrBelow, "616.153.9"}}, 2},  // 144
    {{{5, kEqual, "62-03"}}, 1},  // 145
    {{{5, kEqual, "62-05"}}, 1},  // 146
    {{{7, kEqual, "62-403"}}, 1},  // 147
    {{{7, kEqual, "62-404"}}, 1},  // 148
    {{{5, kEqual, "62-81"}}, 1},  // 149
    {{{4, kEqual, "62-9"}}, 1},  // 150
    {{{8, kEqual, "620.1.08"}}, 1},  // 151
    {{{5, kAtOrAbove, "621-1"}, {5, kAtOrBelow, "621-3"}}, 2},  // 152
    {{{5, kAtOrAbove, "621-5"}, {5, kAtOrBelow, "621-9"}}, 2},  // 153
    {{{8, kEqual, "621.3.08"}}, 1},  // 154
    {{{9, kEqual, "621.41.01"}}, 1},  // 155
    {{{9, kAtOrAbove, "621.458'3"}, {9, kAtOrBelow, "621.458'7"}}, 2},  // 156
    {{{8, kEqual, "621.5.02"}}, 1},  // 157
    {{{7, kAtOrAbove, "621.7-1"}, {7, kAtOrBelow, "621.7-9"}}, 2},  // 158
    {{{7, kEqual, "621.826"}}, 1},  // 159
    {{{8, kEqual, "621.87.0"}}, 1},  // 160
    {{{9, kEqual, "621.879.0"}}, 1},  // 161
    {{{7, kAtOrAbove, "621.9-1"}, {7, kAtOrBelow, "621.9-1"}}, 2},  // 162
    {{{8, kEqual, "621.9.01"}}, 1},  // 163
    {{{5, kAtOrAbove, "622-1"}, {5, kAtOrBelow, "622-9"}}, 2},  // 164
    {{{7, kEqual, "622.7-9"}}, 1},  // 165
    {{{7, kEqual, "622.7'1"}}, 1},  // 166
    {{{5, kAtOrAbove, "623-1"}, {5, kAtOrBelow, "623-9"}}, 2},  // 167
    {{{5, kAtOrAbove, "624-2"}, {5, kAtOrBelow, "624-9"}}, 2},  // 168
    {{{10, kAtOrAbove, "624.012.11"}, {10, kAtOrBelow, "624.012.12"}}, 2},  // 169
    {{{6, kEqual, "624.03"}}, 1},  // 170
    {{{6, kEqual, "624.05"}}, 1},  // 171
    {{{11, kEqual, "624.072.2-4"}}, 1},  // 172
    {{{6, kEqual, "624.12"}}, 1},  // 173
    {{{9, kEqual, "624.21.01"}}, 1},  // 174
    {{{9, kEqual, "624.21.03"}}, 1},  // 175
    {{{9, kEqual, "624.21.07"}}, 1},  // 176
    {{{9, kAtOrAbove, "624.91.01"}, {9, kAtOrBelow, "624.91.07"}}, 2},  // 177
    {{{8, kAtOrAbove, "625.7.05"}, {8, kAtOrBelow, "625.8.05"}}, 2},  // 178
    {{{6, kEqual, "627.02"}}, 1},  // 179
    {{{6, kEqual, "627.05"}}, 1},  // 180
    {{{8, kEqual, "627.8.01"}}, 1},  // 181
    {{{8, kEqual, "627.8.05"}}, 1},  // 182
    {{{8, kEqual, "628.03.0"}}, 1},  // 183
    {{{7, kEqual, "628.316"}}, 1},  // 184
    {{{7, kAtOrAbove, "629.1-1"}, {7, kAtOrBelow, "629.1-3"}}, 2},  // 185
    {{{7, kAtOrAbove, "629.1-5"}, {7, kAtOrBelow, "629.1-9"}}, 2},  // 186
    {{{9, kEqual, "629.1.073"}}, 1},  // 187
    {{{9, kAtOrAbove, "629.11.02"}, {10, kAtOrBelow, "629.11.098"}}, 2},  // 188
    {{{7, kEqual, "629.114"}}, 1},  // 189
    {{{9, kAtOrAbove, "629.12.02"}, {10, kAtOrBelow, "629.12.098"}}, 2},  // 190
    {{{9, kAtOrAbove, "629.124.6"}, {9, kAtOrBelow, "629.124.9"}}, 2},  // 191
    {{{7, kAtOrAbove, "629.4-1"}, {7, kAtOrBelow, "629.4-9"}}, 2},  // 192
    {{{9, kEqual, "629.422.1"}}, 1},  // 193
    {{{9, kEqual, "629.422.2"}}, 1},  // 194
    {{{11, kAtOrAbove, "629.422.1-1"}, {11, kAtOrBelow, "629.422.1-9"}}, 2},  // 195
    {{{9, kEqual, "629.423.1"}}, 1},  // 196
    {{{9, kEqual, "629.423.2"}}, 1},  // 197
    {{{9, kEqual, "629.424-8"}}, 1},  // 198
    {{{9, kEqual, "629.424.1"}}, 1},  // 199
    {{{7, kEqual, "629.426"}}, 1},  // 200
    {{{4, kAtOrAbove, "63-1"}, {4, kAtOrBelow, "63-9"}}, 2},  // 201
    {{{7, kEqual, "631.017"}}, 1},  // 202
    {{{6, kAtOrAbove, "632.42"}, {6, kAtOrBelow, "632.49"}}, 2},  // 203
    {{{6, kAtOrAbove, "632.62"}, {6, kAtOrBelow, "632.69"}}, 2},  // 204
    {{{6, kAtOrAbove, "632.71"}, {6, kAtOrBelow, "632.79"}}, 2},  // 205
    {{{5, kEqual, "633-1"}}, 1},  // 206
    {{{5, kEqual, "633-2"}}, 1},  // 207
    {{{6, kEqual, "633.52"}}, 1},  // 208
    {{{6, kEqual, "633.58"}}, 1},  // 209
    {{{6, kEqual, "633.85"}}, 1},  // 210
    {{{6, kEqual, "633.94"}}, 1},  // 211
    {{{5, kEqual, "634-1"}}, 1},  // 212
    {{{5, kEqual, "634-2"}}, 1},  // 213
    {{{6, kAtOrAbove, "634.01"}, {6, kAtOrBelow, "634.09"}}, 2},  // 214
    {{{5, kEqual, "635-1"}}, 1},  // 215
    {{{5, kEqual, "635-2"}}, 1},  // 216
    {{{6, kEqual, "635.03"}}, 1},  // 217
    {{{9, kAtOrAbove, "636.086.1"}, {9, kAtOrBelow, "636.086.4"}}, 2},  // 218
    {{{7, kAtOrAbove, "636.741"}, {7, kAtOrBelow, "636.747"}}, 2},  // 219
    {{{7, kAtOrAbove, "636.751"}, {7, kAtOrBelow, "636.756"}}, 2},  // 220
    {{{7, kEqual, "637.043"}}, 1},  // 221
    {{{7, kEqual, "637.044"}}, 1},  // 222
    {{{7, kEqual, "637.046"}}, 1},  // 223
    {{{7, kEqual, "637.047"}}, 1},  // 224
    {{{7, kEqual, "637.049"}}, 1},  // 225
    {{{5, kEqual, "637'6"}}, 1},  // 226
    {{{5, kEqual, "637'7"}}, 1},  // 227
    {{{5, kEqual, "637'8"}}, 1},  // 228
    {{{7, kAtOrAbove, "637.4'6"}, {7, kAtOrBelow, "637.4'7"}}, 2},  // 229
    {{{5, kEqual, "64.05"}}, 1},  // 230
    {{{8, kAtOrAbove, "648.06-1"}, {8, kAtOrBelow, "648.06-9"}}, 2},  // 231
    {{{6, kAtOrAbove, "641.01"}, {6, kAtOrBelow, "641.09"}}, 2},  // 232
    {{{6, kAtOrAbove, "641.42"}, {6, kAtOrBelow, "641.44"}}, 2},  // 233
    {{{6, kEqual, "641.45"}}, 1},  // 234
    {{{9, kEqual, "641.53.06"}}, 1},  // 235
    {{{6, kEqual, "645.15"}}, 1},  // 236
    {{{6, kEqual, "645.23"}}, 1},  // 237
    {{{7, kEqual, "645.4-1"}}, 1},  // 238
    {{{8, kEqual, "646.4.05"}}, 1},  // 239
    {{{6, kEqual, "648.01"}}, 1},  // 240
    {{{6, kEqual, "648.03"}}, 1},  // 241
    {{{6, kEqual, "648.04"}}, 1},  // 242
    {{{6, kEqual, "648.05"}}, 1},  // 243
    {{{6, kEqual, "648.06"}}, 1},  // 244
    {{{6, kEqual, "648.07"}}, 1},  // 245
    {{{6, kEqual, "656.33"}}, 1},  // 246
    {{{6, kEqual, "656.34"}}, 1},  // 247
    {{{6, kEqual, "656.35"}}, 1},  // 248
    {{{5, kEqual, "656.4"}}, 1},  // 249
    {{{5, kEqual, "657.0"}}, 1},  // 250
    {{{8, kEqual, "657.6.01"}}, 1},  // 251
    {{{5, kEqual, "658.0"}}, 1},  // 252
    {{{9, kEqual, "658.14.01"}}, 1},  // 253
    {{{7, kEqual, "658.147"}}, 1},  // 254
    {{{6, kAtOrAbove, "658.31"}, {6, kAtOrBelow, "658.35"}}, 2},  // 255
    {{{8, kEqual, "658.5.01"}}, 1},  // 256
    {{{8, kEqual, "658.62.0"}}, 1},  // 257
    {{{7, kEqual, "658.7.0"}}, 1},  // 258
    {{{7, kEqual, "658.8.0"}}, 1},  // 259
    {{{7, kEqual, "659.1.0"}}, 1},  // 260
    {{{7, kEqual, "659.4.0"}}, 1},  // 261
    {{{4, kAtOrAbove, "66-2"}, {4, kAtOrBelow, "66-8"}}, 2},  // 262
    {{{8, kAtOrAbove, "66-911.3"}, {8, kAtOrBelow, "66-911.6"}}, 2},  // 263
    {{{6, kEqual, "66-926"}}, 1},  // 264
    {{{6, kEqual, "66-927"}}, 1},  // 265
    {{{6, kEqual, "66.018"}}, 1},  // 266
    {{{6, kEqual, "66.019"}}, 1},  // 267
    {{{11, kAtOrAbove, "66.047.92-2"}, {11, kAtOrBelow, "66.047.92-8"}}, 2},  // 268
    {{{9, kAtOrAbove, "66.074.91"}, {9, kAtOrBelow, "66.074.93"}}, 2},  // 269
    {{{8, kEqual, "66.081.3"}}, 1},  // 270
    {{{8, kEqual, "66.087.7"}}, 1},  // 271
    {{{8, kEqual, "66.094.4"}}, 1},  // 272
    {{{10, kEqual, "66.095.712"}}, 1},  // 273
    {{{10, kEqual, "66.095.713"}}, 1},  // 274
    {{{8, kEqual, "661.15'7"}}, 1},  // 275
    {{{8, kEqual, "661.15'9"}}, 1},  // 276
    {{{9, kEqual, "661.187-4"}}, 1},  // 277
    {{{5, kEqual, "661.8"}}, 1},  // 278
    {{{7, kEqual, "661.811"}}, 1},  // 279
    {{{9, kAtOrAbove, "664.9.022"}, {9, kAtOrBelow, "664.9.047"}}, 2},  // 280
    {{{6, kEqual, "664.97"}}, 1},  // 281
    {{{5, kAtOrAbove, "665-1"}, {5, kAtOrBelow, "665-9"}}, 2},  // 282
    {{{6, kAtOrAbove, "665.01"}, {6, kAtOrBelow, "665.09"}}, 2},  // 283
    {{{7, kEqual, "665.328"}}, 1},  // 284
    {{{7, kEqual, "665.338"}}, 1},  // 285
    {{{7, kEqual, "665.348"}}, 1},  // 286
    {{{7, kEqual, "665.528"}}, 1},  // 287
    {{{5, kEqual, "666-4"}}, 1},  // 288
    {{{9, kEqual, "666.1.016"}}, 1},  // 289
    {{{11, kEqual, "666.1.037.5"}}, 1},  // 290
    {{{9, kEqual, "666.11.01"}}, 1},  // 291
    {{{9, kEqual, "666.11.02"}}, 1},  // 292
    {{{9, kEqual, "666.3.019"}}, 1},  // 293
    {{{9, kEqual, "666.3.041"}}, 1},  // 294
    {{{9, kEqual, "666.3.042"}}, 1},  // 295
    {{{7, kEqual, "666.9-4"}}, 1},  // 296
    {{{8, kEqual, "666.9.01"}}, 1},  // 297
    {{{8, kEqual, "666.9.04"}}, 1},  // 298
    {{{9, kEqual, "666.97.01"}}, 1},  // 299
    {{{5, kEqual, "667.6"}}, 1},  // 300
    {{{9, kEqual, "667.633.2"}}, 1},  // 301
    {{{7, kEqual, "667.644"}}, 1},  // 302
    {{{7, kEqual, "667.645"}}, 1},  // 303
    {{{7, kEqual, "667.646"}}, 1},  // 304
    {{{9, kEqual, "667.647.2"}}, 1},  // 305
    {{{9, kEqual, "667.653.2"}}, 1},  // 306
    {{{7, kEqual, "667.654"}}, 1},  // 307
    {{{7, kEqual, "667.656"}}, 1},  // 308
    {{{9, kEqual, "667.657.2"}}, 1},  // 309
    {{{9, kEqual, "667.661.2"}}, 1},  // 310
    {{{4, kEqual, "669."}}, 1},  // 311
    {{{5, kAtOrAbove, "67-01"}, {5, kAtOrBelow, "67-09"}}, 2},  // 312
    {{{6, kEqual, "672.88"}}, 1},  // 313
    {{{5, kEqual, "674-4"}}, 1},  // 314
    {{{9, kAtOrAbove, "674.031.5"}, {9, kAtOrBelow, "674.031.9"}}, 2},  // 315
    {{{5, kAtOrAbove, "675-1"}, {5, kAtOrBelow, "675-9"}}, 2},  // 316
    {{{7, kAtOrAbove, "675.011"}, {7, kAtOrBelow, "675.013"}}, 2},  // 317
    {{{10, kEqual, "675.92.029"}}, 1},  // 318
    {{{9, kEqual, "675.92.05"}}, 1},  // 319
    {{{9, kEqual, "675.92.06"}}, 1},  // 320
    {{{9, kEqual, "675.019.1"}}, 1},  // 321
    {{{9, kEqual, "675.019.3"}}, 1},  // 322
    {{{5, kAtOrAbove, "677-2"}, {5, kAtOrBelow, "677-8"}}, 2},  // 323
    {{{6, kEqual, "677.02"}}, 1},  // 324
    {{{14, kEqual, "677.027.625.14"}}, 1},  // 325
    {{{7, kEqual, "677.047"}}, 1},  // 326
    {{{9, kEqual, "677.047.1"}}, 1},  // 327
    {{{9, kEqual, "677.047.2"}}, 1},  // 328
    {{{9, kEqual, "677.047.4"}}, 1},  // 329
    {{{9, kEqual, "677.047.5"}}, 1},  // 330
    {{{9, kEqual, "677.047.6"}}, 1},  // 331
    {{{8, kAtOrAbove, "677.05-1"}, {8, kAtOrBelow, "677.05-9"}}, 2},  // 332
    {{{10, kEqual, "677.054.33"}}, 1},  // 333
    {{{10, kEqual, "677.054.35"}}, 1},  // 334
    {{{7, kEqual, "677.077"}}, 1},  // 335
    {{{9, kEqual, "677.21.07"}}, 1},  // 336
    {{{9, kEqual, "677.37.07"}}, 1},  // 337
    {{{7, kEqual, "677.494"}}, 1},  // 338
    {{{6, kEqual, "677.55"}}, 1},  // 339
    {{{7, kEqual, "678.016"}}, 1},  // 340
    {{{7, kEqual, "678.017"}}, 1},  // 341
    {{{7, kEqual, "678.019"}}, 1},  // 342
    {{{7, kEqual, "678.057"}}, 1},  // 343
    {{{6, kEqual, "678.09"}}, 1},  // 344
    {{{7, kEqual, "678.747"}}, 1},  // 345
    {{{6, kEqual, "679.85"}}, 1},  // 346
    {{{6, kEqual, "679.86"}}, 1},  // 347
    {{{6, kEqual, "679.87"}}, 1},  // 348
    {{{8, kAtOrAbove, "681.11-1"}, {8, kAtOrBelow, "681.11-9"}}, 2},  // 349
    {{{8, kEqual, "681.2.08"}}, 1},  // 350
    {{{7, kAtOrAbove, "681.3-1"}, {7, kAtOrBelow, "681.3-9"}}, 2},  // 351
    {{{8, kEqual, "681.3.07"}}, 1},  // 352
    {{{8, kEqual, "681.3.08"}}, 1},  // 353
    {{{8, kEqual, "681.5.08"}}, 1},  // 354
    {{{8, kAtOrAbove, "681.51'1"}, {8, kAtOrBelow, "681.51'4"}}, 2},  // 355
    {{{8, kAtOrAbove, "681.52'1"}, {8, kAtOrBelow, "681.52'4"}}, 2},  // 356
    {{{8, kAtOrAbove, "681.53'1"}, {8, kAtOrBelow, "681.53'4"}}, 2},  // 357
    {{{8, kAtOrAbove, "681.58'1"}, {8, kAtOrBelow, "681.58'4"}}, 2},  // 358
    {{{7, kAtOrAbove, "681.7-1"}, {7, kAtOrBelow, "681.7-9"}}, 2},  // 359
    {{{8, kEqual, "681.7.08"}}, 1},  // 360
    {{{7, kAtOrAbove, "681.816"}, {7, kAtOrBelow, "681.819"}}, 2},  // 361
    {{{8, kEqual, "684.4.03"}}, 1},  // 362
    {{{9, kEqual, "685.34.03"}}, 1},  // 363
    {{{9, kEqual, "685.341.3"}}, 1},  // 364
    {{{8, kEqual, "686.1.01"}}, 1},  // 365
    {{{8, kEqual, "686.1.02"}}, 1},  // 366
    {{{4, kAtOrAbove, "69-1"}, {4, kAtOrBelow, "69-9"}}, 2},  // 367
    {{{5, kEqual, "69.04"}}, 1},  // 368
    {{{5, kEqual, "69.07"}}, 1},  // 369
    {{{5, kEqual, "691-4"}}, 1},  // 370
    {{{6, kEqual, "691.21"}}, 1},  // 371
    {{{6, kEqual, "691.22"}}, 1},  // 372
    {{{6, kEqual, "691.26"}}, 1},  // 373
    {{{6, kAtOrAbove, "691.61"}, {6, kAtOrBelow, "691.62"}}, 2},  // 374
    {{{6, kAtOrAbove, "691.71"}, {6, kAtOrBelow, "691.78"}}, 2},  // 375
    {{{6, kEqual, "691.88"}}, 1},  // 376
    {{{6, kEqual, "694.14"}}, 1},  // 377
    {{{5, kEqual, "694.4"}}, 1},  // 378
    {{{8, kEqual, "694.4.07"}}, 1},  // 379
    {{{5, kEqual, "694.5"}}, 1},  // 380
    {{{10, kEqual, "696.4.48-6"}}, 1},  // 381
    {{{6, kEqual, "697.51"}}, 1},  // 382
    {{{6, kEqual, "711.55"}}, 1},  // 383
    {{{6, kEqual, "72.025"}}, 1},  // 384
    {{{5, kEqual, "72.03"}}, 1},  // 385
    {{{8, kEqual, "72.04.01"}}, 1},  // 386
    {{{8, kEqual, "72.04.03"}}, 1},  // 387
    {{{7, kEqual, "721.011"}}, 1},  // 388
    {{{6, kEqual, "727.12"}}, 1},  // 389
    {{{5, kEqual, "73.04"}}, 1},  // 390
    {{{10, kEqual, "745/749.04"}}, 1},  // 391
    {{{5, kEqual, "75.03"}}, 1},  // 392
    {{{5, kEqual, "75.04"}}, 1},  // 393
    {{{5, kEqual, "77.04"}}, 1},  // 394
    {{{5, kEqual, "77.09"}}, 1},  // 395
    {{{6, kEqual, "776.07"}}, 1},  // 396
    {{{9, kAtOrAbove, "778.14.01"}, {9, kAtOrBelow, "778.14.08"}}, 2},  // 397
    {{{5, kEqual, "78.03"}}, 1},  // 398
    {{{5, kEqual, "78.06"}}, 1},  // 399
    {{{5, kEqual, "78.07"}}, 1},  // 400
    {{{8, kEqual, "78.082.4"}}, 1},  // 401
    {{{9, kAtOrAbove, "78.087.32"}, {9, kAtOrBelow, "78.087.39"}}, 2},  // 402
    {{{9, kAtOrAbove, "78.087.62"}, {9, kAtOrBelow, "78.087.67"}}, 2},  // 403
    {{{6, kAtOrAbove, "79.071"}, {6, kAtOrBelow, "79.072"}}, 2},  // 404
    {{{6, kAtOrAbove, "79.091"}, {6, kAtOrBelow, "79.097"}}, 2},  // 405
    {{{8, kAtOrAbove, "791.43-1"}, {8, kAtOrBelow, "791.43-9"}}, 2},  // 406
    {{{9, kEqual, "791.43.01"}}, 1},  // 407
    {{{9, kEqual, "791.43.03"}}, 1},  // 408
    {{{9, kEqual, "791.43.04"}}, 1},  // 409
    {{{6, kEqual, "792.01"}}, 1},  // 410
    {{{6, kEqual, "792.03"}}, 1},  // 411
    {{{6, kEqual, "792.07"}}, 1},  // 412
    {{{6, kEqual, "792.09"}}, 1},  // 413
    {{{6, kEqual, "792.24"}}, 1},  // 414
    {{{3, kAtOrAbove, "802"}, {3, kAtOrBelow, "809"}}, 2},  // 415
    {{{9, kEqual, "802/809-0"}}, 1},  // 416
    {{{4, kEqual, "82-0"}}, 1},  // 417
    {{{5, kEqual, "82-32"}}, 1},  // 418
    {{{5, kEqual, "82.07"}}, 1},  // 419
    {{{6, kEqual, "903.03"}}, 1},  // 420
    {{{4, kAtOrAbove, "908."}, {5, kAtOrBelow, "908.9"}}, 2},  // 421
    {{{5, kAtOrAbove, "913.2"}, {5, kAtOrBelow, "913.9"}}, 2},  // 422
    {{{3, kAtOrAbove, "914"}, {3, kAtOrBelow, "919"}}, 2},  // 423
    {{{3, kAtOrAbove, "92."}}, 1},  // 424
    {{{5, kAtOrAbove, "931.5"}, {4, kAtOrBelow, "939"}}, 2},  // 425
    {{{3, kAtOrAbove, "941"}, {3, kAtOrBelow, "999"}}, 2},  // 426
};
// clang-format on

inline constexpr size_t kAnalogyRuleCount = std::size(kAnalogyRules);

// The order of the subject's first `n` bytes against `literal`, byte by byte from `from` on,
// the bytes before it being known equal: the texts are a few bytes long, where a plain loop
// beats a call to memcmp.
inline int ComparePrefix(std::string_view subject, size_t n, std::string_view literal,
                         size_t from = 0) {
  // Cuts the subject to n bytes without copying. The minimum keeps a short subject from being read
  // past its end: "62" with n = 7 gives a length of 2. An empty subject gives 0 and so ends up
  // below any non-empty literal, which fails kEqual and kAtOrAbove but satisfies kAtOrBelow.
  const size_t length = std::min(subject.size(), n);
  // The number of positions present on both sides. Without this bound the loop could index beyond
  // the literal when n exceeds its size, as in row 71, where n is 6 and "542.8" has 5 bytes: for
  // "542.81" the length is 6 but only 5 positions are compared, and the sixth byte is settled by
  // the length test below.
  const size_t common = std::min(length, literal.size());
  // Starting at `from` is correct only if the caller has already established that the earlier
  // bytes match; a difference there would go unnoticed. A `from` at or beyond `common` is harmless
  // to the indexing, since the loop does not run: "62" against "621.826" with from = 3 goes
  // straight to the length test and yields -1. TermHolds leaves it at 0 and so compares from the
  // first byte.
  for (size_t i = from; i < common; ++i) {
    // The conversion makes bytes above 127 sort after ASCII on every platform, whether plain char
    // is signed or not. Take a subject that starts with byte 0xD0: as unsigned it is 208, above
    // '9' (57), so the lower end "92." of row 424 is satisfied. Read as a signed char it would be
    // -48, and the same row would fail.
    const auto a = static_cast<unsigned char>(subject[i]);
    // Both sides need the same conversion. If one stayed a plain signed char, equal bytes above
    // 127 would turn into different numbers once promoted to int, and a matching prefix would be
    // reported as a difference.
    const auto b = static_cast<unsigned char>(literal[i]);
    // The first differing byte decides, whatever the lengths, so the order is that of text and not
    // of numbers. In ASCII the marks sort as ' then - then . then / and then the digits. That
    // keeps "66.5" out of row 262, "66-2" to "66-8": at the third byte '.' (46) is above '-' (45),
    // so it passes the lower end but fails the upper.
    if (a != b) return a < b ? -1 : 1;
  }
  // Reached when the compared bytes all agree, so equal lengths mean equal texts. The cut length
  // is tested, not the subject's full size; that is what lets a longer notation match: "002.5"
  // with n = 3 has a cut length of 3, the same as "002", and gives 0.
  if (length == literal.size()) return 0;
  // One side is now a proper prefix of the other, and the shorter sorts first. "908" against
  // "908." gives -1, so row 421 rejects it at its lower end. The result 1 needs a cut-off larger
  // than the literal: in row 425, "939.1" is cut to "939.", which is longer than "939", and so
  // lies above the upper end, while plain "939" is still inside.
  return length < literal.size() ? -1 : 1;
}

// Whether an order (below 0, 0, above 0) satisfies `comparison`.
inline bool Satisfies(AnalogyComparison comparison, int order) {
  // Only the sign of the order matters, so any function that returns negative, zero or positive
  // can feed this one. There is no default label, which lets compilers that check enum switches
  // warn when a new comparison is added without a case here.
  switch (comparison) {
    // Zero means that the cut subject and the literal agree in both bytes and length. A subject
    // that stops early does not qualify: "369.23" against "369.232" gives -1 and fails.
    case kEqual:
      return order == 0;
    // The literal itself belongs to the range, and so do longer texts that begin with it when the
    // cut-off lets the extra bytes through: "378.605" is above "378.60" in row 54.
    case kAtOrAbove:
      return order >= 0;
    // A subject that ends before the literal does also passes here, since it sorts below. An upper
    // end alone would thus accept very short or empty subjects; in the table's ranges the
    // kAtOrAbove term rejects them.
    case kAtOrBelow:
      return order <= 0;
  }
  // Reached when the value matches no enumerator, which an enum with a fixed underlying type can
  // legally hold, for example after a cast from an integer. Such a term does not hold, and so
  // neither does a rule that counts it.
  return false;
}

// The plain walk through the table, in table order, that the index must agree with.
bool TermHolds(const AnalogyTerm& term, std::string_view subject);
// Joins the terms with a logical and, and stops at the first that fails, so swapping the two ends
// of a range changes no verdict. For row 84, "546.2485" is cut to "546.248": above "546.241",
// equal to "546.248", and the rule holds. For "546.249" the lower end passes, the upper fails, and
// the walk goes on to row 85, which holds.
bool RuleHolds(const AnalogyRule& rule, std::string_view subject);
// The 0-based index of the first rule in table order that holds for `subject`, or -1.
int FirstHoldingRule(std::string_view subject);

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALOGY_ANALOGY_RULES_H_
