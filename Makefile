# Korvalen: `make` builds, `make run` starts the tester, `make load` a load generator
# beside it, `make test` runs every test.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
SCRATCH    ?= $(CURDIR)/scratch

.PHONY: all run load test deps bench format clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_TESTS=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: all
	@scripts/run-tester.sh $(BUILD)/krprog $(SCRATCH)

load: all
	@scripts/run-load.sh $(BUILD)/krload $(SCRATCH)

deps:
	@scripts/install-deps.sh

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=ON -DKR_WERROR=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: all
	@scripts/bench.sh $(BUILD)

format:
	find platform core shell config run results loadgen setup programs tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
