slot_machine(NUMBER 14 FAMILY special BUILDS_ON 0)
