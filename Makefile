# The two commands of the README:
#   make run    install what is missing, build, open the desktop window
#   make test   install what is missing, build, run every test suite
# and, for those who run a team server, `make package` (Debian packages).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test deps-run deps-test configure bench package fuzz clean

run: deps-run configure
	cmake --build $(BUILD) -j $(JOBS) --target quillmere quillmere-server
	tools/run.sh $(BUILD)

test: deps-test configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j 2

bench: deps-test configure
	cmake --build $(BUILD) -j $(JOBS)
	bench/run.sh $(BUILD)

# The Debian packages quillmere and quillmere-server, written to $(BUILD)/packages.
package: deps-test configure
	cmake --build $(BUILD) -j $(JOBS) --target quillmere quillmere-server
	cd $(BUILD) && cpack -G DEB -B packages

# The fuzz targets under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, its own build folder), FUZZ_SECONDS each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps-test
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_FUZZ=ON -DQUILLMERE_BUILD_SHELL=OFF \
	  -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

deps-run:
	tools/install-deps.sh run

deps-test:
	tools/install-deps.sh test

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

clean:
	rm -rf $(BUILD)
