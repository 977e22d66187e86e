slot_machine(NUMBER 10 FAMILY cabinets)
