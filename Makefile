# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_ARGS ?= --output-on-failure -j$(JOBS)

.PHONY: all deps configure build build-asan build-fuzz run test test-plain test-asan test-fuzz bench fuzz dist deb clean

all: build

deps:
	@bash deps/install-missing.sh

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	@[ -f $(ASAN_BUILD)/CMakeCache.txt ] || cmake -S . -B $(ASAN_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DTALVIX_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)

# The fuzz targets need clang; only the readers of outside input are built there.
build-fuzz: deps
	@[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

# Only the game and the files it reads beside itself: no test program is built before the window opens.
run: configure
	cmake --build $(BUILD) --target talvix -j$(JOBS)
	$(BUILD)/bin/talvix

test: test-plain test-asan test-fuzz

test-plain: build
	ctest --test-dir $(BUILD) $(CTEST_ARGS)

test-asan: build-asan
	ctest --test-dir $(ASAN_BUILD) $(CTEST_ARGS)

test-fuzz: build-fuzz
	ctest --test-dir $(FUZZ_BUILD) $(CTEST_ARGS)

fuzz: build-fuzz
	bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	cmake --build $(BUILD) --target benchmarks -j$(JOBS)
	@for b in $(BUILD)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) dist

dist: build
	bash install/make-dist.sh $(BUILD)/bin dist

# The Debian package of the plain build, copied to the top folder: sudo apt install ./talvix_<version>_<arch>.deb
deb: build
	rm -f $(BUILD)/package/talvix_*.deb
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	cp $(BUILD)/package/talvix_*.deb .
