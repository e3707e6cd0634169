# The checks behind the fuzz targets, as one library: the fuzz targets link it, and the stress
# tests replay the seed corpus and every regression input through it in the ordinary build.
if(NOT TARGET tobri_fuzz_checks)
  set(dir ${PROJECT_SOURCE_DIR}/fuzz)
  add_library(tobri_fuzz_checks STATIC
    ${dir}/arith_check.cpp ${dir}/cipher_check.cpp ${dir}/page_check.cpp ${dir}/page_rules.cpp
    ${dir}/workbench_check.cpp ${dir}/key_block_check.cpp ${dir}/tlv_check.cpp
    ${dir}/iso8583_check.cpp ${dir}/oda_check.cpp)
  target_include_directories(tobri_fuzz_checks PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tobri_fuzz_checks PUBLIC tobri_app tobri_payments tobri_iso8583 PkgConfig::GMPXX
                                               PRIVATE tobri_warnings)
endif()
