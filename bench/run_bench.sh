#!/usr/bin/env bash
# Whole-run benchmark of udcsplit, and the entry to the analysis micro-benchmarks.
#
#   bench/run_bench.sh [N]            N input lines (default 1000000), seed 1
#   bench/run_bench.sh --lines N --seed S --repeat R [--no-pty] [--corpus FILE]
#   bench/run_bench.sh --micro [BENCHMARK FLAGS...]   the Google Benchmark program
#   bench/run_bench.sh --micro-facets [--corpus=FILE] [BENCHMARK FLAGS...]  nanoseconds per
#                     notation of the filing-order key, the facet paths and a facets record line
#   bench/run_bench.sh --perf [--lines N]             perf profile of one piped run on one thread
#   bench/run_bench.sh --callgrind [--lines N]        the same under valgrind's callgrind
#   bench/run_bench.sh --growth [--lines N] [--repeat R]  N and 10 N lines in turns (piped)
#   bench/run_bench.sh --marc [--lines N] [--repeat R]    records per second of the ISO 2709
#                     read path, piped runs of the same notations as MARC records and as text,
#                     and the time and peak memory of runs on 200 MB of them as MARCXML
#   bench/run_bench.sh --scaling [--lines N] [--repeat R] the time on 1, 2, 4 and 8 threads
#   bench/run_bench.sh --syncs [--lines N] [--repeat R]   piped runs in turns with the journal's
#                     syncs and with a build that notes without them (UDCSPLIT_WITHOUT_SYNCS)
#   bench/run_bench.sh --report [--lines N] [--repeat R]  piped runs in turns without and with
#                     --report (HTML), on one thread and on every core: the medians, the median
#                     of the pairs, and the sizes of the HTML and JSON reports
#   bench/run_bench.sh --check [--lines N] [--repeat R] [--corpus FILE]  the syntax check's ns
#                     per notation over the corpus (../shared/corpus/real_udc.tsv unless given)
#                     and over N generated lines, and its instructions per notation under
#                     valgrind's callgrind
#   --source DIR      build from another checkout of udcsplit (its build-bench*/ folders)
#
# A whole run builds a Release binary in build-bench/, generates the input once per N and seed
# (kept in bench/out/input/), makes one untimed warm-up run, then times R piped runs
# (`udcsplit </dev/null`, each in a fresh folder, followed there by copying its three output
# files: the I/O floor), which analyse on every core (up to 8), R piped runs on one thread
# (`udcsplit --jobs=1`) and R runs in a pseudo-terminal (one thread too, as there a key may stop
# the run inside a line), and prints every timing, the best ones and the figures the goals are
# read from. The figures of each N are kept in bench/out/results/,
# so that a run for another N also prints how the cost grows with the number of lines.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
out="$here/out"

lines=1000000
seed=1
repeat=3
mode=whole
use_pty=1
corpus=""
micro_args=()

usage() {
  awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "${BASH_SOURCE[0]}"
  exit "${1:-0}"
}

while (($# > 0)); do
  case "$1" in
    --lines) lines=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --no-pty) use_pty=0; shift ;;
    --corpus) corpus=$2; shift 2 ;;
    --source) repo=$(cd "$2" && pwd); shift 2 ;;
    --micro) mode=micro; shift; micro_args=("$@"); break ;;
    --micro-facets) mode=micro-facets; shift; micro_args=("$@"); break ;;
    --perf) mode=perf; shift ;;
    --callgrind) mode=callgrind; shift ;;
    --growth) mode=growth; shift ;;
    --marc) mode=marc; shift ;;
    --scaling) mode=scaling; shift ;;
    --syncs) mode=syncs; shift ;;
    --report) mode=report; shift ;;
    --check) mode=check; shift ;;
    -h | --help) usage 0 ;;
    [0-9]*) lines=$1; shift ;;
    *) echo "unknown argument: $1" >&2; usage 2 ;;
  esac
done
[[ $lines =~ ^[0-9]+$ && $lines -gt 0 ]] || { echo "--lines needs a positive number" >&2; exit 2; }
[[ $repeat =~ ^[0-9]+$ && $repeat -gt 0 ]] || { echo "--repeat needs a positive number" >&2; exit 2; }

mkdir -p "$out"
jobs=$(nproc)

# Configures and builds one target in BUILD_DIR; the build's output goes to a log that is shown
# only when the build fails.
build() {
  local dir=$1 target=$2
  shift 2
  local log
  log="$out/$(basename "$dir").log"
  if ! { cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DUDCSPLIT_TESTS=OFF "$@" &&
    cmake --build "$dir" --target "$target" -j "$jobs"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "build failed: $dir" >&2
    exit 1
  fi
}

if [[ $mode == micro ]]; then
  build "$repo/build-bench-micro" udcsplit_analysis_bench -DUDCSPLIT_BENCH=ON
  echo "cores: $jobs"
  exec "$repo/build-bench-micro/bench/udcsplit_analysis_bench" "${micro_args[@]}"
fi
if [[ $mode == micro-facets ]]; then
  build "$repo/build-bench-micro" udcsplit_facets_bench -DUDCSPLIT_BENCH=ON
  exec "$repo/build-bench-micro/bench/udcsplit_facets_bench" "${micro_args[@]}"
fi

# The cached input for this N and seed (and corpus), generated under a temporary name first so
# that an interrupted generation leaves no half file behind.
input_file() {
  local name="lines-$lines-seed-$seed"
  [[ -n $corpus ]] && name+="-corpus"
  local file="$out/input/$name.txt"
  if [[ ! -f $file ]]; then
    mkdir -p "$out/input"
    local generate=(python3 "$here/generate_input.py" --lines "$lines" --seed "$seed" --out "$file.part")
    [[ -n $corpus ]] && generate+=(--corpus "$corpus")
    echo "generating $lines lines (seed $seed) ..." >&2
    "${generate[@]}"
    mv "$file.part" "$file"
  fi
  echo "$file"
}

# A fresh folder holding only INPUT.TXT, a link to the cached input.
fresh_folder() {
  local dir=$1 input=$2
  rm -rf "$dir"
  mkdir -p "$dir"
  ln -s "$input" "$dir/INPUT.TXT"
}

outputs=(OK.TXT PROBLEMS.TXT NAPLO.TXT)

output_bytes() {
  local dir=$1 total=0 f
  for f in "${outputs[@]}"; do total=$((total + $(stat -c %s "$dir/$f"))); done
  echo "$total"
}

# Seconds taken by `cat F > F.copy` for the three output files, one after the other.
copy_floor() {
  local dir=$1 start end f
  start=$EPOCHREALTIME
  for f in "${outputs[@]}"; do cat "$dir/$f" >"$dir/$f.copy"; done
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }'
}

# One field (wall, user, system, rss_kib, status) of a drive.py line.
field() { sed -n "s/.*\\b$2=\\([^ ]*\\).*/\\1/p" <<<"$1"; }

min() { printf '%s\n' "$@" | sort -g | head -n 1; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
max() { printf '%s\n' "$@" | sort -g | tail -n 1; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

run_once() {
  local how=$1 dir=$2 line status
  shift 2
  sync
  line=$(python3 "$here/drive.py" "$how" "$dir" "$binary" "$@")
  status=$(field "$line" status)
  if [[ $status != 0 ]]; then
    echo "udcsplit ended with status $status in $dir" >&2
    exit 1
  fi
  echo "$line"
}

binary="$repo/build-bench/udcsplit"

if [[ $mode == perf || $mode == callgrind ]]; then
  # Frame pointers and symbols on top of the Release flags, so that call chains are whole.
  prof="$repo/build-bench-prof"
  build "$prof" udcsplit "-DCMAKE_CXX_FLAGS=-g -fno-omit-frame-pointer"
  binary="$prof/udcsplit"
  input=$(input_file)
  dir="$out/runs/$mode"
  fresh_folder "$dir" "$input"
  mkdir -p "$out/profile"
  if [[ $mode == perf ]]; then
    data="$out/profile/perf-$lines.data"
    (cd "$dir" && perf record -q -F 49999 -g -o "$data" "$binary" --jobs=1 </dev/null >/dev/null 2>&1)
    report="$out/profile/perf-$lines.txt"
    children="$out/profile/perf-children-$lines.txt"
    perf report -i "$data" --no-children --percent-limit 0.3 --stdio -g none >"$report" 2>/dev/null
    perf report -i "$data" --children --percent-limit 1 --stdio -g none >"$children" 2>/dev/null
    grep -m 1 'of event' "$report" || true
    echo "self time (all of it: $report):"
    grep -E '^ +[0-9]' "$report" | head -n 40
    echo
    echo "including callees ($children):"
    grep -E '^ +[0-9]' "$children" | head -n 40
  else
    data="$out/profile/callgrind-$lines.out"
    (cd "$dir" && valgrind -q --tool=callgrind --callgrind-out-file="$data" "$binary" --jobs=1 \
      </dev/null >/dev/null)
    report="$out/profile/callgrind-$lines.txt"
    callgrind_annotate "$data" >"$report"
    echo "instructions by function, self (all of it: $report):"
    sed -n '/^Ir/,$p' "$report" | head -n 45
    callgrind_annotate --inclusive=yes "$data" >"$out/profile/callgrind-inclusive-$lines.txt"
    echo
    echo "including callees ($out/profile/callgrind-inclusive-$lines.txt):"
    sed -n '/^Ir/,$p' "$out/profile/callgrind-inclusive-$lines.txt" | head -n 35
  fi
  rm -rf "$dir"
  exit 0
fi

if [[ $mode == check ]]; then
  build "$repo/build-bench" udcsplit_check_bench
  check_bench="$repo/build-bench/udcsplit_check_bench"
  notations=${corpus:-$repo/../shared/corpus/real_udc.tsv}
  check_corpus=$corpus
  corpus=""
  generated=$(input_file)
  echo "cores: $jobs"
  echo "the corpus, $notations:"
  "$check_bench" "$notations" "$repeat"
  echo "$lines generated lines (seed $seed):"
  "$check_bench" "$generated" "$repeat"
  corpus=$check_corpus
  if command -v valgrind >/dev/null; then
    data="$out/profile/callgrind-check.out"
    mkdir -p "$out/profile"
    for file in "$notations" "$generated"; do
      checked=$(valgrind --tool=callgrind --callgrind-out-file="$data" \
        --toggle-collect='udcsplit::CheckNotation*' "$check_bench" "$file" 1 2>/dev/null |
        sed -n 's/^\([0-9]*\) notations checked.*/\1/p')
      instructions=$(callgrind_annotate "$data" | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
      printf 'instructions per notation (callgrind), %s: %.0f\n' "$(basename "$file")" \
        "$(calc %.4f "$instructions / $checked")"
    done
  fi
  exit 0
fi

build "$repo/build-bench" udcsplit

if [[ $mode == marc ]]; then
  build "$repo/build-bench" udcsplit_marc_bench
  text=$(input_file)
  records="${text%.txt}.mrc"
  if [[ ! -f $records ]]; then
    echo "writing the same notations as ISO 2709 records ..." >&2
    python3 "$here/text_to_marc.py" --in "$text" --out "$records.part"
    mv "$records.part" "$records"
  fi
  echo "udcsplit MARC read path: $lines records of 920 bytes (seed $seed), one core"
  "$repo/build-bench/udcsplit_marc_bench" "$records" "$repeat"
  echo
  echo "whole piped runs, the same notations (best of $repeat):"
  text_walls=() text_users=() marc_walls=() marc_users=()
  for ((k = 1; k <= repeat; k++)); do
    for kind in text marc; do
      dir="$out/runs/marc-$kind"
      if [[ $kind == text ]]; then fresh_folder "$dir" "$text"; else fresh_folder "$dir" "$records"; fi
      line=$(run_once piped "$dir")
      declare -n walls_=${kind}_walls users_=${kind}_users
      walls_+=("$(field "$line" wall)") users_+=("$(field "$line" user)")
      unset -n walls_ users_
      rm -rf "$dir"
    done
  done
  printf '  text input    wall %8.3f s   user %8.3f s\n' "$(min "${text_walls[@]}")" "$(min "${text_users[@]}")"
  printf '  ISO 2709      wall %8.3f s   user %8.3f s\n' "$(min "${marc_walls[@]}")" "$(min "${marc_users[@]}")"
  printf '  MARC / text   wall %8.3f     user %8.3f\n' \
    "$(calc %.3f "$(min "${marc_walls[@]}") / $(min "${text_walls[@]}")")" \
    "$(calc %.3f "$(min "${marc_users[@]}") / $(min "${text_users[@]}")")"
  # MARCXML is read a record at a time: the peak memory must not grow with the document.
  xml="${text%.txt}-200MB.xml"
  if [[ ! -f $xml ]]; then
    echo "writing 200 MB of the same notations as MARCXML ..." >&2
    python3 "$here/text_to_marc.py" --in "$text" --out "$xml.part" --marcxml --max-bytes 200000000
    mv "$xml.part" "$xml"
  fi
  records=$(grep -c '<record>' "$xml")
  echo
  echo "whole piped runs on $(calc %.1f "$(stat -c %s "$xml") / 1e6") MB of MARCXML, $records records (best of $repeat):"
  for jobs in 1 0; do
    walls=() users=() rss=()
    for ((k = 1; k <= repeat; k++)); do
      dir="$out/runs/marc-xml"
      fresh_folder "$dir" "$xml"
      line=$(run_once piped "$dir" "--jobs=$jobs" INPUT.TXT)
      walls+=("$(field "$line" wall)") users+=("$(field "$line" user)") rss+=("$(field "$line" rss_kib)")
      rm -rf "$dir"
    done
    printf '  --jobs=%s      wall %8.3f s   user %8.3f s   %8.0f records/s   peak memory %6.1f MiB\n' \
      "$jobs" "$(min "${walls[@]}")" "$(min "${users[@]}")" \
      "$(calc %.0f "$records / $(min "${walls[@]}")")" "$(calc %.1f "$(max "${rss[@]}") / 1024")"
  done
  exit 0
fi

if [[ $mode == growth ]]; then
  # How the cost grows, with both sizes measured in the same minutes: the machine's speed and
  # the state of the disk's write-back drift too much between invocations.
  small=$(input_file)
  lines=$((10 * lines)) large=$(input_file) lines=$((lines / 10))
  cat "$small" "$large" >/dev/null
  echo "udcsplit growth: $lines and $((10 * lines)) lines in turns, $repeat pairs, piped"
  small_walls=() large_walls=() growths=() small_rss=() large_rss=() small_users=() large_users=()
  small_floors=() large_floors=()
  # One piped run of INPUT and the copy of its outputs, kept in the arrays named PREFIX_*.
  measure() {
    local input=$1 line dir="$out/runs/growth"
    local -n walls_=$2_walls users_=$2_users rss_=$2_rss floors_=$2_floors
    fresh_folder "$dir" "$input"
    line=$(run_once piped "$dir")
    walls_+=("$(field "$line" wall)") users_+=("$(field "$line" user)")
    rss_+=("$(field "$line" rss_kib)") floors_+=("$(copy_floor "$dir")")
    rm -rf "$dir"
  }
  for ((k = 1; k <= repeat; k++)); do
    measure "$small" small
    measure "$large" large
    growths+=("$(calc %.4f "${large_walls[-1]} / ${small_walls[-1]}")")
    printf 'pair %d: %8.3f s and %8.3f s   %6.2f times   (user %6.3f and %6.3f s; copies of the outputs %7.3f and %7.3f s)   peak RSS %5.2f and %5.2f MiB\n' \
      "$k" "${small_walls[-1]}" "${large_walls[-1]}" "${growths[-1]}" "${small_users[-1]}" \
      "${large_users[-1]}" "${small_floors[-1]}" "${large_floors[-1]}" \
      "$(calc %.4f "${small_rss[-1]} / 1024")" "$(calc %.4f "${large_rss[-1]} / 1024")"
  done
  best_growth=$(calc %.3f "$(min "${large_walls[@]}") / $(min "${small_walls[@]}")")
  echo
  printf '  best against best      %6.2f times   (goal <= 11)\n' "$best_growth"
  printf '  median of the pairs    %6.2f times\n' "$(median "${growths[@]}")"
  printf '  user time              %6.2f times   (best against best: the program\x27s own work)\n' \
    "$(calc %.3f "$(min "${large_users[@]}") / $(min "${small_users[@]}")")"
  printf '  copy of the outputs    %6.2f times   (best against best: what the system takes)\n' \
    "$(calc %.3f "$(min "${large_floors[@]}") / $(min "${small_floors[@]}")")"
  printf '  peak resident memory   %.2f and %.2f MiB at the most\n' \
    "$(calc %.4f "$(max "${small_rss[@]}") / 1024")" "$(calc %.4f "$(max "${large_rss[@]}") / 1024")"
  exit 0
fi

if [[ $mode == syncs ]]; then
  build "$repo/build-bench-nosync" udcsplit -DUDCSPLIT_WITHOUT_SYNCS=ON
  input=$(input_file)
  cat "$input" >/dev/null
  echo "udcsplit with and without the journal's syncs: $lines lines, piped, $repeat runs each in turns"
  echo "cores: $jobs"
  declare -A timed=()
  for ((k = 1; k <= repeat; k++)); do
    for build_dir in build-bench build-bench-nosync; do
      binary="$repo/$build_dir/udcsplit"
      dir="$out/runs/syncs"
      fresh_folder "$dir" "$input"
      line=$(run_once piped "$dir")
      timed[$build_dir]+=" $(field "$line" wall)"
      printf 'run %d, %-18s %8.3f s (user %6.3f, system %6.3f)\n' "$k" "$build_dir:" \
        "$(field "$line" wall)" "$(field "$line" user)" "$(field "$line" system)"
      rm -rf "$dir"
    done
  done
  # shellcheck disable=SC2086 # the lists of times are split on purpose
  printf 'with syncs: best %.3f s, median %.3f s; without: best %.3f s, median %.3f s\n' \
    "$(min ${timed[build-bench]})" "$(median ${timed[build-bench]})" \
    "$(min ${timed[build-bench-nosync]})" "$(median ${timed[build-bench-nosync]})"
  exit 0
fi

if [[ $mode == report ]]; then
  input=$(input_file)
  cat "$input" >/dev/null
  echo "udcsplit without and with --report: $lines lines${corpus:+ (corpus)}, piped, $repeat pairs each in turns"
  echo "cores: $jobs"
  declare -A timed=() ratios=()
  for ((k = 1; k <= repeat; k++)); do
    for threads in one every; do
      jobs_arg=()
      [[ $threads == one ]] && jobs_arg=(--jobs=1)
      # The order within a pair alternates, so that neither side always meets the state the
      # other left.
      sides=(without with)
      ((k % 2 == 0)) && sides=(with without)
      for side in "${sides[@]}"; do
        dir="$out/runs/report"
        fresh_folder "$dir" "$input"
        report_arg=()
        [[ $side == with ]] && report_arg=(--report=report.html)
        line=$(run_once piped "$dir" "${jobs_arg[@]}" "${report_arg[@]}")
        wall=$(field "$line" wall)
        timed[$threads-$side]+=" $wall"
        declare "last_$side=$wall"
        printf 'pair %d, %-5s thread(s), %-7s --report: %8.3f s (user %6.3f)   peak RSS %5.2f MiB\n' \
          "$k" "$threads" "$side" "$wall" "$(field "$line" user)" \
          "$(calc %.4f "$(field "$line" rss_kib) / 1024")"
        if [[ $side == with && $k == 1 && $threads == one ]]; then
          html_bytes=$(stat -c %s "$dir/report.html")
        fi
        rm -rf "$dir"
      done
      # shellcheck disable=SC2154 # set through declare above
      ratios[$threads]+=" $(calc %.4f "$last_with / $last_without")"
    done
  done
  dir="$out/runs/report"
  fresh_folder "$dir" "$input"
  run_once piped "$dir" --report=report.json >/dev/null
  json_bytes=$(stat -c %s "$dir/report.json")
  rm -rf "$dir"
  echo
  for threads in one every; do
    # shellcheck disable=SC2086 # the lists of times are split on purpose
    without=$(median ${timed[$threads-without]}) with=$(median ${timed[$threads-with]})
    # shellcheck disable=SC2086
    printf '%-5s thread(s): median without %.3f s, with %.3f s: %+.1f %%; median of the pairs %+.1f %%   (goal: at most +5 %%)\n' \
      "$threads" "$without" "$with" "$(calc %.4f "($with / $without - 1) * 100")" \
      "$(calc %.4f "($(median ${ratios[$threads]}) - 1) * 100")"
  done
  printf 'report sizes: HTML %d bytes, JSON %d bytes\n' "$html_bytes" "$json_bytes"
  exit 0
fi

if [[ $mode == scaling ]]; then
  input=$(input_file)
  cat "$input" >/dev/null
  echo "udcsplit on 1, 2, 4 and 8 threads: $lines lines, piped, $repeat runs each in turns"
  echo "cores: $jobs"
  threads=(1 2 4 8)
  declare -A scaled=()
  for ((k = 1; k <= repeat; k++)); do
    for t in "${threads[@]}"; do
      dir="$out/runs/scaling"
      fresh_folder "$dir" "$input"
      line=$(run_once piped "$dir" "--jobs=$t")
      scaled[$t]+=" $(field "$line" wall)"
      printf 'run %d, %d threads: %8.3f s (user %6.3f, system %6.3f)   copy of the outputs %7.3f s   peak RSS %5.2f MiB\n' \
        "$k" "$t" "$(field "$line" wall)" "$(field "$line" user)" "$(field "$line" system)" \
        "$(copy_floor "$dir")" "$(calc %.4f "$(field "$line" rss_kib) / 1024")"
      rm -rf "$dir"
    done
  done
  echo
  one=$(min ${scaled[1]})
  printf '  %8s %10s %10s %12s\n' threads "best s" "median s" "1 thread /"
  for t in "${threads[@]}"; do
    # shellcheck disable=SC2086 # the list of times is split on purpose
    printf '  %8d %10.3f %10.3f %12.2f\n' "$t" "$(min ${scaled[$t]})" "$(median ${scaled[$t]})" \
      "$(calc %.4f "$one / $(min ${scaled[$t]})")"
  done
  exit 0
fi

input=$(input_file)
cat "$input" >/dev/null # into the page cache before the first timed run

echo "udcsplit whole-run benchmark: $lines lines, seed $seed${corpus:+, corpus $corpus}"
echo "cores: $jobs"
if commit=$(git -C "$repo" rev-parse --short HEAD 2>/dev/null); then
  echo "source: $repo at $commit, $(git -C "$repo" status --porcelain -- src | wc -l) changed files under src/"
else
  echo "source: $repo"
fi
echo "input: $input ($(stat -c %s "$input") bytes)"
echo

# One untimed run first: the first run after a build or a generation is often the slowest.
dir="$out/runs/warm-up"
fresh_folder "$dir" "$input"
line=$(run_once piped "$dir")
printf 'warm-up  run  : %8.3f s (not counted)\n' "$(field "$line" wall)"
rm -rf "$dir"

# The runs on every core, on one thread and in the terminal take turns, so that all meet the
# same state of the disk's write-back (which dominates the larger runs).
walls=() users=() systems=() floors=() ratios=() rss=() bytes=0 pty_walls=() pty_rss=()
one_walls=() one_users=() one_floors=() one_ratios=() one_rss=() speedups=()
for ((k = 1; k <= repeat; k++)); do
  dir="$out/runs/piped-$k"
  fresh_folder "$dir" "$input"
  line=$(run_once piped "$dir")
  bytes=$(output_bytes "$dir")
  floor=$(copy_floor "$dir")
  wall=$(field "$line" wall)
  walls+=("$wall") users+=("$(field "$line" user)") systems+=("$(field "$line" system)")
  floors+=("$floor") rss+=("$(field "$line" rss_kib)") ratios+=("$(calc %.4f "$wall / $floor")")
  printf 'piped    run %d: %8.3f s (user %6.3f, system %6.3f)   copy of the outputs %7.3f s   ratio %5.2f   peak RSS %5.2f MiB\n' \
    "$k" "$wall" "${users[-1]}" "${systems[-1]}" "$floor" "${ratios[-1]}" \
    "$(calc %.4f "${rss[-1]} / 1024")"
  rm -rf "$dir"

  dir="$out/runs/one-$k"
  fresh_folder "$dir" "$input"
  line=$(run_once piped "$dir" --jobs=1)
  if [[ $(output_bytes "$dir") != "$bytes" ]]; then
    echo "the run on one thread wrote $(output_bytes "$dir") bytes, the one on every core $bytes" >&2
    exit 1
  fi
  floor=$(copy_floor "$dir")
  one_walls+=("$(field "$line" wall)") one_users+=("$(field "$line" user)")
  one_floors+=("$floor") one_rss+=("$(field "$line" rss_kib)")
  one_ratios+=("$(calc %.4f "${one_walls[-1]} / $floor")")
  speedups+=("$(calc %.4f "${one_walls[-1]} / $wall")")
  printf 'one thread   %d: %8.3f s (user %6.3f, system %6.3f)   copy of the outputs %7.3f s   ratio %5.2f   peak RSS %5.2f MiB\n' \
    "$k" "${one_walls[-1]}" "${one_users[-1]}" "$(field "$line" system)" "$floor" \
    "${one_ratios[-1]}" "$(calc %.4f "${one_rss[-1]} / 1024")"
  rm -rf "$dir"
  ((use_pty)) || continue

  dir="$out/runs/pty-$k"
  fresh_folder "$dir" "$input"
  line=$(run_once pty "$dir")
  pty_walls+=("$(field "$line" wall)") pty_rss+=("$(field "$line" rss_kib)")
  # The same input must give the same output in both modes (the run header's stamp has a fixed
  # width).
  if [[ $(output_bytes "$dir") != "$bytes" ]]; then
    echo "the terminal run wrote $(output_bytes "$dir") bytes, the piped run $bytes" >&2
    exit 1
  fi
  printf 'terminal run %d: %8.3f s (user %6.3f, system %6.3f)   peak RSS %5.2f MiB\n' \
    "$k" "${pty_walls[-1]}" "$(field "$line" user)" "$(field "$line" system)" \
    "$(calc %.4f "${pty_rss[-1]} / 1024")"
  rm -rf "$dir"
done

best=$(min "${walls[@]}")
best_user=$(min "${users[@]}")
best_system=$(min "${systems[@]}")
best_floor=$(min "${floors[@]}")
peak_kib=$(max "${rss[@]}")
ratio_floor=$(calc %.3f "$best / $best_floor")
echo
echo "every core (the default when no key can stop the run; best of $repeat):"
printf '  wall                  %10.3f s\n' "$best"
printf '  user time             %10.3f s   (least of the piped runs)\n' "$best_user"
printf '  system time           %10.3f s   (least of the piped runs)\n' "$best_system"
printf '  input lines per s     %10.0f\n' "$(calc %.1f "$lines / $best")"
printf '  output                %10.1f MB (10^6 bytes, the three files)\n' "$(calc %.3f "$bytes / 1e6")"
printf '  output MB per s       %10.1f\n' "$(calc %.3f "$bytes / 1e6 / $best")"
printf '  peak resident memory  %10.2f MiB\n' "$(calc %.4f "$peak_kib / 1024")"
printf '  copy of the outputs   %10.3f s\n' "$best_floor"
printf '  I/O floor ratio       %10.3f   (goal <= 1.0 at 1,000,000 lines)\n' "$ratio_floor"
printf '  ratio of each run     %10.3f   (median; each run against the copy right after it)\n' \
  "$(median "${ratios[@]}")"
best_one=$(min "${one_walls[@]}")
ratio_one=$(calc %.3f "$best_one / $(min "${one_floors[@]}")")
speedup=$(calc %.3f "$best_one / $best")
threads=$(( jobs < 8 ? jobs : 8 ))
echo
echo "one thread (--jobs=1, best of $repeat):"
printf '  wall                  %10.3f s\n' "$best_one"
printf '  user time             %10.3f s\n' "$(min "${one_users[@]}")"
printf '  I/O floor ratio       %10.3f   (goal <= 2.0 at 1,000,000 lines)\n' "$ratio_one"
printf '  peak resident memory  %10.2f MiB\n' "$(calc %.4f "$(max "${one_rss[@]}") / 1024")"
echo
echo "every core ($threads threads) against one thread:"
printf '  one thread / every core  %7.3f   (best against best; goal >= 2 at 1,000,000 lines)\n' "$speedup"
printf '  the same, run by run     %7.3f   (median of the pairs)\n' "$(median "${speedups[@]}")"
ratio_pty=""
if ((use_pty)); then
  best_pty=$(min "${pty_walls[@]}")
  ratio_pty=$(calc %.3f "$best_pty / $best_one")
  printf '  terminal wall         %10.3f s\n' "$best_pty"
  printf '  terminal / piped      %10.3f   (both on one thread; goal <= 1.1)\n' "$ratio_pty"
fi

verdict() { if (($(awk "BEGIN { print ($1) ? 1 : 0 }"))); then echo met; else echo "NOT met"; fi; }

echo
echo "goals:"
if [ "$lines" -eq 1000000 ]; then
  printf '  every core: I/O floor ratio <= 1.0                 %s\n' "$(verdict "$ratio_floor <= 1.0")"
  printf '  every core: >= 2 times as fast as one thread       %s\n' "$(verdict "$speedup >= 2")"
  printf '  one thread: I/O floor ratio <= 2.0                 %s\n' "$(verdict "$ratio_one <= 2.0")"
else
  printf '  I/O floor ratios and the speed-up                  read at 1,000,000 lines only\n'
fi
if [[ -n $ratio_pty ]]; then
  printf '  terminal / piped <= 1.1                            %s\n' "$(verdict "$ratio_pty <= 1.1")"
fi
limit_kib=$((8192 + 4096 * threads))
printf '  every core: peak memory <= 8 MiB + 4 MiB a thread  %s\n' "$(verdict "$peak_kib <= $limit_kib")"
printf '  one thread: peak memory <= 8 MiB                   %s\n' \
  "$(verdict "$(max "${one_rss[@]}" "${pty_rss[@]}") <= 8192")"

# Keep this N's figures, then compare them with those of the other N of the same seed, input
# kind and source tree.
results="$out/results"
mkdir -p "$results"
tag="seed-$seed${corpus:+-corpus}-$(printf '%s' "$repo" | cksum | cut -d ' ' -f 1)"
cat >"$results/lines-$lines-$tag.txt" <<EOF
lines=$lines
source=$repo
wall=$best
user=$best_user
system=$best_system
rss_kib=$peak_kib
floor_ratio=$ratio_floor
pty_ratio=$ratio_pty
EOF

shopt -s nullglob
kept=()
for f in "$results"/lines-*-"$tag".txt; do
  [[ $(basename "$f") =~ ^lines-[0-9]+-$tag\.txt$ ]] && kept+=("$f")
done
value() { sed -n "s/^$2=//p" "$1"; }
if ((${#kept[@]} > 1)); then
  echo
  echo "growth with the number of lines (same seed and source; figures kept in $results):"
  printf '  %12s %10s %12s %10s %12s %10s %10s\n' lines "wall s" "us per line" "user s" \
    "us per line" "system s" "peak MiB"
  for f in "${kept[@]}"; do
    n=$(value "$f" lines) w=$(value "$f" wall) u=$(value "$f" user) r=$(value "$f" rss_kib)
    printf '  %12d %10.3f %12.3f %10.3f %12.3f %10.3f %10.2f\n' "$n" "$w" \
      "$(calc %.4f "$w * 1e6 / $n")" "$u" "$(calc %.4f "$u * 1e6 / $n")" "$(value "$f" system)" \
      "$(calc %.4f "$r / 1024")"
  done | sort -n
  for f in "${kept[@]}"; do
    n=$(value "$f" lines) w=$(value "$f" wall) u=$(value "$f" user) r=$(value "$f" rss_kib)
    ((n < lines)) || continue
    growth=$(calc %.3f "$best / $w")
    printf '  %d lines take %.2f times as long as %d (%.0f times the lines; user time %.2f times)\n' \
      "$lines" "$growth" "$n" "$(calc %.1f "$lines / $n")" \
      "$(calc %.4f "$best_user / ($u > 0 ? $u : 1e-9)")"
    if ((lines == 10 * n)); then
      printf '  goal: 10x the lines in <= 11x the time                    %s\n' \
        "$(verdict "$growth <= 11")"
      printf '  goal: the same peak memory (%.2f and %.2f MiB, within 0.5) %s\n' \
        "$(calc %.4f "$r / 1024")" "$(calc %.4f "$peak_kib / 1024")" \
        "$(verdict "$peak_kib - $r <= 512 && $r - $peak_kib <= 512")"
    fi
  done
fi
