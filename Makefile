# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands for a newcomer: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
PREFIX     ?= /usr/local

.PHONY: all setup build build-werror run test check-all stress-tests test-asan fuzz-build fuzz fuzz-short \
        monkey bench screenshot format clean install uninstall package

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/konchoida

# The build the tests use: warnings are errors.
build-werror: setup
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONCHOIDA_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The contributor's check: the build with warnings as errors and the unit, window, end-to-end,
# distribution and package tests, a few minutes on two cores.
test:
	@MAKE="$(MAKE)" BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/check.sh quick

# The full gate that CI runs: the check above, then the monkey and the slow tests, the
# sanitizer build with its suites and a short fuzz run of each target.
check-all:
	@MAKE="$(MAKE)" BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/check.sh full

# The window, end-to-end and distribution tests REPEAT times each (default 20) while every core
# is kept busy: a test that fails only now and then fails here.
stress-tests: build-werror
	bash scripts/stress-tests.sh $(BUILD) $(or $(REPEAT),20)

# The window's suites run on the offscreen platform there too; the tests that start the real
# program under Xvfb stay with the plain build.
test-asan: setup
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKONCHOIDA_WERROR=ON \
	    -DKONCHOIDA_SANITIZE=ON -DKONCHOIDA_BUILD_APP=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L 'unit|app'

# The libFuzzer targets, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
# The warnings are errors in the gcc builds; clang's own extra ones do not stop the fuzzing.
fuzz-build: setup
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DKONCHOIDA_FUZZ=ON -DKONCHOIDA_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS seconds, one job.
fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A short run of each fuzz target, part of `make check-all`.
fuzz-short: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) 20

# Installs into PREFIX (and DESTDIR, if set); uninstall removes exactly what the installs into
# that place wrote: their files, and the folders they created once these are empty.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	KONCHOIDA_PREFIX=$(PREFIX) cmake --build $(BUILD) --target uninstall

# The Debian package konchoida_<version>_<arch>.deb, left in $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB

# Random input to the real window for MINUTES minutes (default 10); SEED replays a run.
monkey: build
	KONCHOIDA=$(BUILD)/app/konchoida MINUTES=$(or $(MINUTES),10) bash tests/monkey/monkey.sh

# The benchmarks live in a build of their own, so that the test build needs no Google Benchmark.
BENCH_BUILD ?= build-bench
bench: setup
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONCHOIDA_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/plot_bench

screenshot: build
	bash scripts/screenshot.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
