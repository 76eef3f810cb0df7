# Korvalen: `make` builds, `make run` starts the tester, `make load` a load generator
# beside it, `make setup` the printer setup in the tester's directory, `make test` runs every test, `make check` adds the clang build, the format
# check and a bounded fuzz run. `make unit` builds and runs the unit tests alone, in
# seconds: the loop for an edit (`ctest -L unit`, `-L e2e`, `-L spooler`, `-L share` in the
# test build pick one kind).
BUILD      ?= build
TEST_BUILD ?= build-test
CLANG_BUILD ?= build-clang
FUZZ_SECONDS ?= 30
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
SCRATCH    ?= $(CURDIR)/scratch

.PHONY: all run load setup test unit deps bench format clean check check-deps check-format check-clang check-fuzz

all:
	@scripts/install-deps.sh --build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_TESTS=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: all
	@scripts/run-tester.sh $(BUILD)/krprog $(SCRATCH)

load: all
	@scripts/run-load.sh $(BUILD)/krload $(SCRATCH)

# krsetup writes KRSETUP.DAT where the tester reads it: the same directory and drives.
setup: all
	@scripts/run-tester.sh $(BUILD)/krsetup $(SCRATCH)

deps:
	@scripts/install-deps.sh

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=ON -DKR_WERROR=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

unit:
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=ON -DKR_WERROR=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS) --target kr_tests
	cd $(TEST_BUILD) && ctest -L unit --output-on-failure -j $(JOBS)

check: check-format check-clang check-fuzz

check-deps:
	@scripts/install-deps.sh --ci

check-format: check-deps
	@scripts/format.sh --check

# clang with warnings as errors, the fuzz targets included; the unit tests run too, as
# they take seconds.
check-clang: check-deps
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
	  -DKR_WERROR=ON -DKR_FUZZ=ON >/dev/null
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	$(CLANG_BUILD)/tests/kr_tests --gtest_brief=1

check-fuzz: check-clang
	@scripts/fuzz.sh $(CLANG_BUILD) $(FUZZ_SECONDS)

bench: all
	@scripts/bench.sh $(BUILD)

format:
	@scripts/format.sh

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(CLANG_BUILD)
