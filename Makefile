# SPDX-License-Identifier: GPL-3.0-or-later
# The two everyday commands: `make run` and `make test`. Each installs what is missing first.
SHELL := /bin/bash
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# CI's builds fail on a compiler warning; elsewhere a warning is shown and the build goes on.
WERROR := -DMIROKASA_WERROR=$(if $(filter true,$(CI)),ON,OFF)

.PHONY: all deps configure build run test test-sanitize bench fuzz format format-check tidy \
	install windows windows-test windows-bench

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Started from the executable's folder: the poem file copy, the scores and the logs all live there.
run: build
	@cd $(BUILD) && ./mirokasa

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# For one person: the program in $(PREFIX)/lib/mirokasa (its scores are kept there), a link in
# $(PREFIX)/bin and an entry in the desktop menu. PREFIX=/some/where for another place.
PREFIX ?= $(HOME)/.local
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIROKASA_SANITIZE=ON \
		$(WERROR) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIROKASA_TESTS=OFF -DMIROKASA_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@build-bench/bench/bench_kana
	@build-bench/bench/bench_judge
	@build-bench/bench/bench_history
	@QT_QPA_PLATFORM=offscreen build-bench/bench/bench_statistics
	@build-bench/bench/bench_review
	@build-bench/bench/bench_kimariji
	@build-bench/bench/bench_results
	@build-bench/bench/bench_resultspanel
	@build-bench/bench/bench_kimarijiscreen
	@build-bench/bench/bench_field
	@build-bench/bench/bench_startup build-bench/bench/startup_form build-bench/bench/startup_bare build-bench/bench/startup_bare_text 25
	@build-bench/bench/bench_firstopening data/100all.dat 9
	@QT_QPA_PLATFORM=offscreen build-bench/bench/bench_ticks
	@QT_QPA_PLATFORM=offscreen build-bench/bench/bench_drillsets
	@build-bench/bench/bench_romaji
	@build-bench/bench/bench_misuse
	@QT_QPA_PLATFORM=offscreen build-bench/bench/bench_states
	@build-bench/bench/bench_voice

# Each fuzz target runs FUZZ_SECONDS on a working copy of its corpus; what it finds lands in
# build-fuzz/crashes/, to be mended and added to tests/fuzz/corpus/ as a regression input.
# A target whose every input drives whole drills (its poem file read at each start, its clock
# run through minutes) runs several times fewer inputs a second than the file readers, and has
# the most states to reach: it gets three times FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = $(patsubst tests/fuzz/fuzz_%.cpp,%,$(wildcard tests/fuzz/fuzz_*.cpp))
FUZZ_SLOW_TARGETS = drillsession
fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIROKASA_FUZZ=ON $(WERROR) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@mkdir -p build-fuzz/crashes
	@set -e; for t in $(FUZZ_TARGETS); do \
		rm -rf build-fuzz/corpus-$$t; cp -r tests/fuzz/corpus/$$t build-fuzz/corpus-$$t; \
		seconds=$(FUZZ_SECONDS); \
		case " $(FUZZ_SLOW_TARGETS) " in *" $$t "*) seconds=$$(( seconds * 3 ));; esac; \
		echo "fuzzing $$t for $$seconds s"; \
		build-fuzz/tests/fuzz/fuzz_$$t -max_total_time=$$seconds -timeout=10 -rss_limit_mb=4096 \
			-print_final_stats=1 -artifact_prefix=build-fuzz/crashes/$$t- build-fuzz/corpus-$$t 2>&1 \
			| grep -E '^(stat::(number_of_executed_units|average_exec_per_sec)|==[0-9]+==ERROR|SUMMARY|artifact_prefix)' ; \
		test $${PIPESTATUS[0]} -eq 0; \
	done

# clang-tidy with the checks of .clang-tidy over every source of src/, compiled as the build
# compiles it (its compile_commands.json); fails, naming each place, on a finding.
tidy: build
	@run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet "$(CURDIR)/src/" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' \
		| grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$$|^Suppressed [0-9]+ warnings' \
		| grep -vE '^Use -header-filter|^clang-tidy-14 |^Error while processing'; \
		exit $${PIPESTATUS[0]}

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming each place, when a source file is not as clang-format writes it.
format-check: deps
	@clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

# Windows, cross-built here with mingw-w64 (scripts/build-windows.sh): the installer
# build-windows/mirokasa-setup-<version>.exe and a zip of the same files. The first run builds
# Qt for Windows into ~/.cache/mirokasa/, about a quarter of an hour; later runs reuse it.
windows:
	@JOBS=$(JOBS) BUILD=$(BUILD) scripts/build-windows.sh

# The unit tests built for Windows and run under Wine through CTest, then the installer tested
# under Wine and Xvfb: a silent install, a drill in the installed program, the uninstall; and the
# installed program reading aloud into a sound server of the test's own.
windows-test:
	@JOBS=$(JOBS) BUILD=$(BUILD) scripts/build-windows.sh --tests
	@ctest --test-dir build-windows --output-on-failure -j $(JOBS)
	@cmake --build $(BUILD) --target x11_close_window >/dev/null
	@tests/e2e_wine.sh build-windows/mirokasa-setup-*.exe $(BUILD)/tests/x11_close_window \
		build-windows/tests/end_session.exe
	@tests/e2e_winevoice.sh build-windows/mirokasa-setup-*.exe $(BUILD)/tests/x11_close_window

# Start-up under Wine and Xvfb: Form1's first frame against a bare Qt window's.
windows-bench:
	@JOBS=$(JOBS) BUILD=$(BUILD) scripts/build-windows.sh --tests
	@scripts/bench-windows-startup.sh build-windows
